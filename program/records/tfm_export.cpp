/*
 * Builds the wizard's three pages and moves between them: a patient is chosen, then some of that
 * patient's examinations, then a destination. The lists are filled from the database, and the
 * first cell of a row carries the row's table key under Qt::UserRole, which is where the later
 * steps read it. ChosenPatient turns the current row of the patient grid into a key, and the
 * examination list, the marking and the writing all start from it. Entering the examination page
 * reloads its list, so a selection made there does not outlive a return to that page.
 */
#include "records/tfm_export.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/database.h"
#include "records/exchange_context.h"
#include "records/wizard_rows.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/form_style.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace {

using platform::db::Value;

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

// The view does not take ownership of the model; both callers give their model the dialog as
// parent, so it lives as long as the wizard. Rows are selected whole and cannot be edited, which
// lets a row stand for one database record.
QTableView* Grid(const char* name, QStandardItemModel* model, QWidget* parent) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setModel(model);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

}  // namespace

// An empty configured format falls back to day/month/year, so the dates in both lists always have
// a layout to follow.
std::string TfmExport::DateFormat() const {
  return config_.ShortDateFormat.empty() ? "dd/mm/yyyy" : config_.ShortDateFormat;
}

TfmExport::TfmExport(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data) {
  setObjectName(QStringLiteral("fmExport"));
  setWindowTitle(QStringLiteral("Assistant pour l'exportation"));
  resize(520, 420);
  auto* layout = new QVBoxLayout(this);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  // The pages must be added in the order of ExportPage, because ShowPage and CurrentPage cast
  // straight between the enum and the stack's index.
  pages_->addWidget(BuildPatientPage());
  pages_->addWidget(BuildExamPage());
  pages_->addWidget(BuildDestinationPage());
  layout->addWidget(pages_);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  auto* cancel = Button("B_Cancel", QStringLiteral("&Annuler"), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);

  // Must come after BuildPatientPage, which creates the model and the grid that are filled and
  // selected from here on.
  FillPatients();
  // The grid starts on the main window's current patient.
  if (data_.tPat.isOpen() && !data_.tPat.isEmpty()) {
    // The current patient may be missing from the list, for example when the user filter leaves it
    // out; no row is then selected and the fallback below takes the first.
    const int64_t current = data_.tPat.field("PK_PAT").asInt64();
    for (int r = 0; r < patientRows_->rowCount(); ++r)
      if (patientRows_->item(r, 0)->data(Qt::UserRole).toLongLong() == current)
        patients_->selectRow(r);
  }
  // selectRow also sets the current index, which is what ChosenPatient reads. With an empty list
  // there is none, and the chosen key stays 0.
  if (!patients_->currentIndex().isValid() && patientRows_->rowCount() > 0) patients_->selectRow(0);
  ShowPage(ExportPage::Patient);
  ApplyFormStyle(this, config_);
}

TfmExport::~TfmExport() = default;

QWidget* TfmExport::BuildPatientPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TS_Patient"));
  auto* v = new QVBoxLayout(page);
  v->addWidget(WizardTitle(QStringLiteral("Choix du patient"), page));
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("Recherche"), page));
  auto* edit = new QLineEdit(page);
  edit->setObjectName(QStringLiteral("edSearch"));
  connect(edit, &QLineEdit::textEdited, this, &TfmExport::edSearchChange);
  search->addWidget(edit);
  v->addLayout(search);
  // Columns 0 and 1 must stay the name and the first name: the search compares column 0, and
  // MarkSelectedExams builds the offered file name from both.
  patientRows_ = new QStandardItemModel(0, 3, this);
  patientRows_->setHorizontalHeaderLabels(
      {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Date de nais.")});
  patients_ = Grid("dbgPatient", patientRows_, page);
  patients_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(patients_, &QTableView::doubleClicked, this, [this] { B_Next1Click(); });
  v->addWidget(patients_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* next = Button("B_Next1", QStringLiteral("&Suivant >"), page);
  connect(next, &QPushButton::clicked, this, &TfmExport::B_Next1Click);
  buttons->addWidget(next);
  v->addLayout(buttons);
  return page;
}

QWidget* TfmExport::BuildExamPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TS_Examen"));
  auto* v = new QVBoxLayout(page);
  v->addWidget(WizardTitle(QStringLiteral("Choix de l'examen"), page));
  v->addWidget(new QLabel(QStringLiteral("Sélectionner les examens à exporter :"), page));
  examRows_ = new QStandardItemModel(0, 2, this);
  examRows_->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Titre")});
  exams_ = Grid("dbgExamen", examRows_, page);
  // In this mode a plain click adds a row to the selection or takes it out, with no modifier key
  // held.
  exams_->setSelectionMode(QAbstractItemView::MultiSelection);
  // Until a row has been pressed, MarkSelectedExams ignores the selection and takes the first row.
  connect(exams_, &QTableView::pressed, this, [this] { dbgExamenClick(); });
  v->addWidget(exams_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* prev = Button("B_Prev2", QStringLiteral("< &Précédent"), page);
  connect(prev, &QPushButton::clicked, this, [this] { ShowPage(ExportPage::Patient); });
  auto* next = Button("B_Next2", QStringLiteral("&Suivant >"), page);
  connect(next, &QPushButton::clicked, this, &TfmExport::MarkSelectedExams);
  buttons->addWidget(prev);
  buttons->addWidget(next);
  v->addLayout(buttons);
  return page;
}

QWidget* TfmExport::BuildDestinationPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TS_Destination"));
  auto* v = new QVBoxLayout(page);
  v->addWidget(WizardTitle(QStringLiteral("Choix de la destination"), page));
  const WizardFileRow row = AddWizardFileRow(v, page, QStringLiteral("Fichier de destination :"),
                                             "edDest", "B_Browse");
  destination_ = row.path;
  // Set even when the window is never shown, since the constructor builds all the pages;
  // ExportExam relies on that when it hands the bar over for progress.
  progress_ = row.progress;
  connect(row.browse, &QToolButton::clicked, this, &TfmExport::ChooseDestination);
  v->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  previous_ = Button("B_Prev3", QStringLiteral("< &Précédent"), page);
  // Going back reloads the examinations and drops the selection, so the user chooses again. The
  // marks already stored stay until the next marking.
  connect(previous_, &QPushButton::clicked, this, [this] { ShowPage(ExportPage::Examen); });
  export_ = Button("B_Export", QStringLiteral("&Exporter"), page);
  connect(export_, &QPushButton::clicked, this, &TfmExport::B_ExportClick);
  buttons->addWidget(previous_);
  buttons->addWidget(export_);
  v->addLayout(buttons);
  return page;
}

// The old rows go before the query runs, so a failed query leaves an empty list and not an
// outdated one.
void TfmExport::FillPatients() {
  patientRows_->removeRows(0, patientRows_->rowCount());
  std::string sql = "SELECT \"PK_PAT\", \"NOM\", \"PRENOM\", \"BIRTHDT\" FROM \"Patient\"";
  std::vector<Value> params;
  // With the filter on, the list holds just the patients whose FK_USE is the exchange user's key.
  // The key is bound as a parameter, so the number of values must follow the number of "?" in the
  // text.
  if (ExchangeUserFilter()) {
    sql += " WHERE \"FK_USE\" = ?";
    params.emplace_back(ExchangeUserKey());
  }
  sql += " ORDER BY \"NOM\", \"PRENOM\", \"BIRTHDT\"";
  platform::db::ResultSet rs;
  if (!data_.DB.query(sql, params, &rs)) return;
  for (const auto& r : rs.rows) {
    QList<QStandardItem*> items{new QStandardItem(QString::fromStdString(r[1].asString())),
                                new QStandardItem(QString::fromStdString(r[2].asString())),
                                new QStandardItem(r[3].isNull() ? QString()
                                                                : QString::fromStdString(FormatDate(r[3].asDate(), DateFormat())))};
    // The key travels with the row, so two patients with the same name and birth date remain
    // distinct.
    items[0]->setData(QVariant::fromValue<qlonglong>(r[0].asInt64()), Qt::UserRole);
    patientRows_->appendRow(items);
  }
}

// Lists the chosen patient's examinations by ascending key. The order matters: row 0, taken when
// nothing was pressed, is the examination with the lowest key.
void TfmExport::FillExams() {
  examRows_->removeRows(0, examRows_->rowCount());
  platform::db::ResultSet rs;
  if (!data_.DB.query("SELECT \"PK_EXA\", \"DATE_EXA\", \"INTITULE\" FROM \"Examen\" WHERE "
                      "\"FK_PAT\" = ? ORDER BY \"PK_EXA\"",
                      {Value(ChosenPatient())}, &rs))
    return;
  for (const auto& r : rs.rows) {
    QList<QStandardItem*> items{
        new QStandardItem(r[1].isNull() ? QString() : QString::fromStdString(FormatDate(r[1].asDate(), DateFormat()))),
        new QStandardItem(QString::fromStdString(r[2].asString()))};
    items[0]->setData(QVariant::fromValue<qlonglong>(r[0].asInt64()), Qt::UserRole);
    examRows_->appendRow(items);
  }
}

ExportPage TfmExport::CurrentPage() const {
  return static_cast<ExportPage>(pages_->currentIndex());
}

void TfmExport::ShowPage(ExportPage page) {
  pages_->setCurrentIndex(static_cast<int>(page));
  if (page == ExportPage::Examen) {
    // Reloading removes the rows and their selection with them, so the click flag has to be
    // cleared too; otherwise MarkSelectedExams would read an empty selection in place of taking
    // the first row.
    FillExams();
    examClicked_ = false;
  }
}

// Returns 0 when the grid has no current row, and B_Next1Click treats 0 as "no patient".
int64_t TfmExport::ChosenPatient() const {
  const QModelIndex i = patients_->currentIndex();
  if (!i.isValid()) return 0;
  return patientRows_->item(i.row(), 0)->data(Qt::UserRole).toLongLong();
}

// Relies on the list being ordered by name, as it stops at the first match. With Durand, Martin
// and Petit listed, "ma" passes Durand and selects Martin. An empty text selects the first row,
// and a text after the last name leaves the selection as it was.
void TfmExport::edSearchChange(const QString& text) {
  // The nearest name at or after the text, as the patient index orders them.
  for (int r = 0; r < patientRows_->rowCount(); ++r)
    if (QString::compare(patientRows_->item(r, 0)->text(), text, Qt::CaseInsensitive) >= 0) {
      patients_->selectRow(r);
      return;
    }
}

// Stays on the patient page when no patient is chosen, when the count cannot be read or when the
// patient has no examination, so the next page is not reached with nothing to export. The order of
// the tests keeps rows[0] from being read in an empty result.
void TfmExport::B_Next1Click() {
  const int64_t patient = ChosenPatient();
  if (patient == 0) return;
  platform::db::ResultSet rs;
  if (!data_.DB.query("SELECT COUNT(*) FROM \"Examen\" WHERE \"FK_PAT\" = ?", {Value(patient)}, &rs) ||
      rs.rows.empty() || rs.rows[0][0].asInt64() == 0)
    return;
  ShowPage(ExportPage::Examen);
}

void TfmExport::dbgExamenClick() {
  examClicked_ = true;
}

}  // namespace vard99
