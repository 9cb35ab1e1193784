/*
 * Shows the patients in a grid and keeps its selected row and the table's current record together,
 * so that a caller finds the chosen patient by reading the table. Showing the window or typing
 * first runs Attach, which binds the grid to the table; ShowCurrent then selects the table's
 * current record. Movement goes both ways: typed text moves the table and then the grid, while a
 * clicked row moves the table through the selection signal.
 */
#include "records/tfm_rech.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/table.h"
#include "platform/db/table_model.h"
#include "records/tfm_rdv.h"
#include "records/titled_columns.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"

namespace vard99 {

namespace db = platform::db;

TfmRech::TfmRech(Configuration& config, db::Table* patients, QWidget* parent)
    : QDialog(parent), patients_(patients) {
  setObjectName(QStringLiteral("fmRech"));
  setWindowTitle(QStringLiteral("Patients existants"));
  setModal(true);
  auto* page = new QVBoxLayout(this);
  edit2_ = new QLineEdit(this);
  edit2_->setObjectName(QStringLiteral("Edit2"));
  page->addWidget(edit2_);
  lstPatient_ = new QTableView(this);
  lstPatient_->setObjectName(QStringLiteral("lstPatient"));
  lstPatient_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstPatient_->setSelectionMode(QAbstractItemView::SingleSelection);
  lstPatient_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstPatient_->verticalHeader()->hide();
  lstPatient_->horizontalHeader()->setStretchLastSection(true);
  page->addWidget(lstPatient_, 1);
  auto* buttons = new QHBoxLayout;
  auto* btnOk = new QPushButton(QStringLiteral("&Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  auto* btnCancel = new QPushButton(QStringLiteral("&Annuler"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  page->addLayout(buttons);
  resize(640, 360);
  connect(edit2_, &QLineEdit::textChanged, this, &TfmRech::Edit2Change);
  // Closing moves nothing: the table already stands on the last row found or clicked. The result
  // only tells the caller whether the choice was accepted (1) or cancelled (2).
  connect(btnOk, &QPushButton::clicked, this, [this] { done(1); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(lstPatient_, &QTableView::doubleClicked, this, [this] { done(1); });
  ApplyFormStyle(this, config);
}

TfmRech::~TfmRech() = default;

// A table given to the constructor wins. Otherwise the long-lived appointment dialog is looked up
// at each call, and the answer is null while there is none.
db::Table* TfmRech::Patients() const {
  if (patients_ != nullptr) return patients_;
  auto* rdv = LongLived<TfmRdv>();
  return rdv != nullptr ? &rdv->PatientTable() : nullptr;
}

void TfmRech::Attach() {
  db::Table* table = Patients();
  // The models are built again only when the table changes, so repeated calls keep the grid's
  // selection and column widths.
  if (table == shown_) return;
  shown_ = table;
  // The view lets go first, then the titled layer is deleted before the model it was built on.
  lstPatient_->setModel(nullptr);
  delete titled_;
  titled_ = nullptr;
  delete model_;
  model_ = nullptr;
  if (table == nullptr) return;
  model_ = new db::TableModel(*table, this);
  // The name first, under titles a secretary reads, never the database's field names.
  model_->setColumns({"NOM", "PRENOM", "BIRTHDT", "CP", "VILLE"});
  delete titled_;
  titled_ = new TitledColumns(
      model_,
      {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Date de nais."),
       QStringLiteral("Code postal"), QStringLiteral("Ville")},
      this);
  lstPatient_->setModel(titled_);
  lstPatient_->setColumnWidth(0, 160);
  lstPatient_->setColumnWidth(1, 120);
  // A row clicked becomes the table's current patient.
  connect(lstPatient_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& index) {
            // ShowCurrent selects the row the table is already on; this test keeps that from
            // moving the table a second time.
            if (shown_ != nullptr && index.isValid() && index.row() != shown_->recNo())
              (void)shown_->moveToRow(index.row());
          });
}

void TfmRech::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Attach();
  ShowCurrent();
}

int TfmRech::ShowModal() {
  Attach();
  ShowCurrent();
  return exec();
}

void TfmRech::Edit2Change(const QString& text) {
  Attach();
  // Emptying the box leaves the table on its current patient.
  if (text.isEmpty() || shown_ == nullptr || !shown_->isOpen()) return;
  (void)shown_->findNearest({db::Value(text.toStdString())});
  ShowCurrent();
}

void TfmRech::ShowCurrent() {
  if (shown_ == nullptr || model_ == nullptr || !shown_->isOpen() || shown_->isEmpty()) return;
  const int row = shown_->recNo();
  if (row < 0) return;
  const QModelIndex index = titled_->index(row, 0);
  lstPatient_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  lstPatient_->scrollTo(index);
}

}  // namespace vard99
