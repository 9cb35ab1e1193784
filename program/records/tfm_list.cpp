/*
 * Shows a list of patients by correspondent, pathology or profession in a dialog, and prints it. A
 * constant table holds the titles, report name and SQL pieces of the lists, which Statement joins
 * with an optional condition on the reference's name. Prepare sets kind_ first and then reads
 * through edFilterChange, which the filter box runs again as its text changes. One query model,
 * rows_, serves both the grid on show and the report, so the print follows the filter.
 */
#include "records/tfm_list.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/prompt.h"
#include "records/record_helpers.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/date_cells.h"
#include "shell/form_style.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "ui_tfm_list.h"

namespace vard99 {

namespace db = platform::db;

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmList", text);
}

// The constants of one list. The entries in KindOf stand in the order of TfmList::Kind, whose
// value is their index.
struct ListKind {
  const char* caption;
  const char* report;
  // Title of column 0 for pathology and profession; Prepare writes out the correspondent list's
  // eight titles itself.
  const char* firstTitle;
  // The reference name the filter reads.
  const char* name;
  // Line 1 and 2 of the statement, then its name condition (line 3), then the rest.
  const char* head;
  const char* tail;
};

// A kind outside 0 to 2 gives the first entry, so -1 or 3 reads the correspondent list instead of
// running past the table.
const ListKind& KindOf(int kind) {
  static const ListKind kinds[] = {
      {"Liste des patients par correspondant", "ppListPres", "Correspondant", "\"Pres\".\"NOM\"",
       "SELECT DISTINCT COALESCE(\"Pres\".\"NOM\", '') || ' ' || COALESCE(\"Pres\".\"PRENOM\", '') "
       "AS \"PresName\", \"Pres\".\"IDENT\" AS \"Identification\", \"Pres\".\"ADRESSE\", "
       "\"Pres\".\"CP\", \"Pres\".\"VILLE\", \"Pres\".\"TEL\", COALESCE(\"Patient\".\"NOM\", '') "
       "|| ' ' || COALESCE(\"Patient\".\"PRENOM\", '') AS \"PatName\", \"Patient\".\"BIRTHDT\"\n"
       "FROM \"Examen\" INNER JOIN \"Pres\" ON \"Examen\".\"FK_PRE\" = \"Pres\".\"PK_PRE\" "
       "INNER JOIN \"Patient\" ON \"Examen\".\"FK_PAT\" = \"Patient\".\"PK_PAT\"\n",
       // By position: the patient's address fields bear the same names.
       "ORDER BY 1, 7, 8, 2, 3, 4, 5, 6"},
      {"Liste des patients par pathologie", "ppListPath", "Pathologie", "\"Path\".\"NOM\"",
       "SELECT DISTINCT \"Path\".\"NOM\" AS \"Nom\", COALESCE(\"Patient\".\"NOM\", '') || ' ' || "
       "COALESCE(\"Patient\".\"PRENOM\", '') AS \"PatName\", \"Patient\".\"BIRTHDT\"\n"
       "FROM \"Examen\" INNER JOIN \"Path\" ON \"Examen\".\"FK_PTH\" = \"Path\".\"PK_PTH\" "
       "INNER JOIN \"Patient\" ON \"Examen\".\"FK_PAT\" = \"Patient\".\"PK_PAT\"\n",
       "ORDER BY \"Nom\", \"PatName\", \"BIRTHDT\""},
      // One row per patient row: not made distinct.
      {"Liste des patients par profession", "ppListProf", "Profession", "\"Prof\".\"Nom\"",
       "SELECT \"Prof\".\"Nom\" AS \"Nom\", COALESCE(\"Patient\".\"NOM\", '') || ' ' || "
       "COALESCE(\"Patient\".\"PRENOM\", '') AS \"PatName\", \"Patient\".\"BIRTHDT\"\n"
       "FROM \"Patient\" INNER JOIN \"Prof\" ON \"Patient\".\"FK_PRO\" = \"Prof\".\"PK_PRO\"\n",
       "ORDER BY \"Prof\".\"Nom\", \"PatName\", \"Patient\".\"PK_PAT\""},
  };
  return kinds[kind < 0 || kind > 2 ? 0 : kind];
}

void ReadOnlyGrid(QTableView* grid, const std::string& dateFormat) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  // Qt views don't own their delegate; the grid is passed as its parent so that it is deleted with
  // the grid.
  grid->setItemDelegate(new DateCells(dateFormat, grid));
}

}  // namespace

TfmList::TfmList(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent),
      config_(config),
      data_(data),
      ui_(std::make_unique<Ui::TfmList>()),
      rows_(std::make_unique<db::QueryModel>(data.DB)) {
  ui_->setupUi(this);
  const std::string dates =
      config_.ShortDateFormat.empty() ? "dd/mm/yyyy" : config_.ShortDateFormat;
  ReadOnlyGrid(ui_->dbgPres, dates);
  ReadOnlyGrid(ui_->dbgPath, dates);
  TypeInCapitals(ui_->edFilter, [this](const QString& text) { edFilterChange(text); });
  connect(ui_->btPrint, &QPushButton::clicked, this, &TfmList::btPrintClick);
  ApplyFormStyle(this, config_);
}

TfmList::~TfmList() {
  // rows_ goes with the members, while the grids live on until the base class deletes its
  // children; they let go of the model first.
  ui_->dbgPres->setModel(nullptr);
  ui_->dbgPath->setModel(nullptr);
}

std::string TfmList::Statement(int kind, bool named, const char* lengthFunction) {
  const ListKind& k = KindOf(kind);
  // The beginning of the name, as long as the text, compared as the case-blind indexes
  // compare: no pattern, so "%" and "_" stand for themselves.
  const std::string condition = named ? std::string("WHERE substr(") + k.name + ", 1, " +
                                            lengthFunction + "(?)) COLLATE " + db::kCiCollation +
                                            " = ?\n"
                                      : std::string("\n");
  return std::string(k.head) + condition + k.tail;
}

bool TfmList::Prepare(int kind) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  kind_ = kind < kByCorrespondent || kind > kByProfession ? kByCorrespondent : kind;
  const ListKind& k = KindOf(kind_);
  setWindowTitle(Tr(k.caption));
  QTableView* shown = kind_ == kByCorrespondent ? ui_->dbgPres : ui_->dbgPath;
  QTableView* other = kind_ == kByCorrespondent ? ui_->dbgPath : ui_->dbgPres;
  // Both grids would use the same model, so the hidden one is detached and only the grid on show
  // follows the rows.
  other->setModel(nullptr);
  other->hide();
  shown->show();
  if (kind_ == kByCorrespondent)
    rows_->setTitles({Tr("Correspondant"), Tr("Identification"), Tr("Adresse"), Tr("CP"),
                      Tr("Ville"), Tr("Tél."), Tr("Patient"), Tr("Date nais.")});
  else
    rows_->setTitles({Tr(k.firstTitle), Tr("Patient"), Tr("Date nais.")});
  // The empty text reads the whole list; it needs kind_ already set, since Statement is built from
  // it.
  const bool read = edFilterChange({});
  // The model goes in before columns are hidden and sized, because the header only has sections
  // for a model's columns.
  shown->setModel(rows_.get());
  // The correspondent's address stays in the rows for its report, not in the grid.
  if (kind_ == kByCorrespondent)
    for (int column = 1; column <= 5; ++column) shown->setColumnHidden(column, true);
  shown->setColumnWidth(0, 260);
  // The patient's name is column 6 behind the correspondent's address fields, and column 1 in the
  // two shorter lists.
  shown->setColumnWidth(kind_ == kByCorrespondent ? 6 : 1, 260);
  ui_->edFilter->setFocus();
  QApplication::restoreOverrideCursor();
  return read;
}

int TfmList::ShowModal(int kind) {
  // edFilterChange has already told the user about the failure, so nothing more is said here.
  if (!Prepare(kind)) return 0;
  setWindowState(windowState() | Qt::WindowMaximized);
  return exec();
}

bool TfmList::edFilterChange(const QString& text) {
  // Qt stacks override cursors, so this pair nests inside the one in Prepare; each set needs its
  // own restore.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool named = !text.isEmpty();
  std::vector<db::Value> params;
  if (named) {
    const std::string typed = text.toUpper().toStdString();
    params = {db::Value(typed), db::Value(typed)};
  }
  const db::Status s = rows_->setQuery(
      Statement(kind_, named, data_.DB.engine() == db::Engine::Postgres ? "char_length" : "length"),
      params);
  QApplication::restoreOverrideCursor();
  if (!s) {
    platform::showMessage(LoggedFailure(kDatabaseNotRead, s), {}, platform::PromptIcon::Error);
    return false;
  }
  return true;
}

void TfmList::btPrintClick() {
  VardApplication* app = VardApplication::Instance();
  TF_Print* print = app != nullptr ? app->Print() : nullptr;
  if (print == nullptr) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The button stays disabled while the report runs, so a second click cannot start another one.
  ui_->btPrint->setEnabled(false);
  print->PrintPracticeReport(QString::fromLatin1(KindOf(kind_).report), rows_.get(), data_, {},
                             this);
  ui_->btPrint->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

}  // namespace vard99
