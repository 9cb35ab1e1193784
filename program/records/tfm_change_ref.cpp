/*
 * Runs a four-page wizard that re-points the rows using a reference, then deletes that reference.
 * Prepare loads the texts and lists for one of four kinds, and the button handlers choose the page
 * that ShowPage displays. The radio buttons hold the decision, while the reference table's cursor
 * holds the replacement: the search moves that cursor and the final step reads the key from it.
 * btLastEndClick passes this key, or 0 for none, to Change, which does both writes. Because
 * opening and searching move the cursor, cancelling puts it back on key_.
 */
#include "records/tfm_change_ref.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "records/record_helpers.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/date_cells.h"
#include "shell/form_style.h"
#include "shell/table_form_binding.h"
#include "shell/tf_data.h"
#include "ui_tfm_change_ref.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// The two results of ShowModal. kClosed tells that the last page was reached and the change tried,
// not that it succeeded.
constexpr int kClosed = 1;
constexpr int kCancelled = 2;

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmChangeRef", text);
}

// What differs between the four kinds.
struct KindTexts {
  // The key and name columns of the reference table, used to locate its rows and to read their
  // names.
  const char* keyField;
  const char* nameField;
  const char* label;
  const char* captionWord;
  const char* intro;
  const char* prompt;
  const char* associate;
  const char* clear;
  // endDelete and endAssociate contain a %s that Formatted replaces with a name; endClear has none
  // and is shown as it stands.
  const char* endDelete;
  const char* endAssociate;
  const char* endClear;
  // The rows that point to the key (one bound value), as the list shows them.
  const char* list;
  // Re-points them: the new key, then the deleted key.
  const char* update;
};

// DISTINCT works on the four displayed columns. The WHERE clause with its single bound key is
// added by each list that starts from this text.
constexpr const char* kExamsOf =
    "SELECT DISTINCT \"Patient\".\"NOM\", \"Patient\".\"PRENOM\", \"Examen\".\"DATE_EXA\", "
    "\"Examen\".\"INTITULE\"\n"
    "FROM \"Examen\" INNER JOIN \"Patient\" ON \"Examen\".\"FK_PAT\" = \"Patient\".\"PK_PAT\"\n";
constexpr const char* kOrder =
    "ORDER BY \"Patient\".\"NOM\", \"Patient\".\"PRENOM\", \"Examen\".\"DATE_EXA\", "
    "\"Examen\".\"INTITULE\"";

const std::string kPathologyList =
    std::string(kExamsOf) + "WHERE \"Examen\".\"FK_PTH\" = ?\n" + kOrder;
const std::string kCorrespondentList =
    std::string(kExamsOf) + "WHERE \"Examen\".\"FK_PRE\" = ?\n" + kOrder;
// A norm is attached to a Posturo row, so the examination is reached through Mesure. DISTINCT
// matters here: three measurements of one examination under the same norm give one line, not
// three.
const std::string kNormList =
    "SELECT DISTINCT \"Patient\".\"NOM\", \"Patient\".\"PRENOM\", \"Examen\".\"DATE_EXA\", "
    "\"Examen\".\"INTITULE\"\n"
    "FROM \"Posturo\" INNER JOIN \"Mesure\" ON \"Mesure\".\"FK_DAT\" = \"Posturo\".\"ID_Acq\" "
    "INNER JOIN \"Examen\" ON \"Mesure\".\"FK_EXA\" = \"Examen\".\"PK_EXA\" "
    "INNER JOIN \"Patient\" ON \"Examen\".\"FK_PAT\" = \"Patient\".\"PK_PAT\"\n"
    "WHERE \"Posturo\".\"FK_Norm\" = ?\n" +
    std::string(kOrder);
// Each patient once per patient row: not made distinct.
constexpr const char* kProfessionList =
    "SELECT \"NOM\", \"PRENOM\", CAST(NULL AS DATE) AS \"DATE_EXA\", "
    "CAST(NULL AS VARCHAR(60)) AS \"INTITULE\"\n"
    "FROM \"Patient\" WHERE \"FK_PRO\" = ?\n"
    "ORDER BY \"NOM\", \"PRENOM\", \"PK_PAT\"";

// The enumerator's value is the index, so the entries must stay in the order of ReferenceKind; a
// new kind needs an entry here and a case in References.
const KindTexts& Texts(ReferenceKind kind) {
  // The c_str() pointers stay valid because the list strings are constants that live as long as
  // the program.
  static const KindTexts kinds[] = {
      {"PK_PTH", "NOM", "La pathologie :", "d'une pathologie",
       "est référencé par les patients et les examens suivants :",
       "Choix d'une nouvelle pathologie :",
       "Supprimer la pathologie et en définir une autre pour les examens concernés.",
       "Supprimer la pathologie, les examens concernés n'auront plus de pathologie",
       "La pathologie \"%s\" va être supprimée.",
       "Les examens concernés vont être associés à la pathologie \"%s\".",
       "Les examens concernés n'auront plus de pathologie", kPathologyList.c_str(),
       "UPDATE \"Examen\" SET \"FK_PTH\" = ? WHERE \"FK_PTH\" = ?"},
      {"PK_PRE", "NOM", "Le correspondant :", "d'un correspondant",
       "est référencé par les patients et les examens suivants :",
       "Choix d'un nouveau correspondant :",
       "Supprimer le correspondant et en définir un autre pour les examens concernés.",
       "Supprimer le correspondant, les examens concernés n'auront plus de correspondant.",
       "Le correspondant \"%s\" va être supprimé.",
       "Les examens concernés vont être associés au correspondant \"%s\".",
       "Les examens concernés n'auront plus de correspondant.", kCorrespondentList.c_str(),
       "UPDATE \"Examen\" SET \"FK_PRE\" = ? WHERE \"FK_PRE\" = ?"},
      {"PK_PRO", "Nom", "La profession :", "d'une profession",
       "est référencée par les patients :", "Choix d'une nouvelle profession :",
       "Supprimer la profession et en définir une autre pour les patients concernés.",
       "Supprimer la profession, les patients concernés n'auront plus de profession.",
       "La profession \"%s\" va être supprimée.",
       "Les patients concernés vont être associés à la profession \"%s\".",
       "Les patients concernés n'auront plus de profession.", kProfessionList,
       "UPDATE \"Patient\" SET \"FK_PRO\" = ? WHERE \"FK_PRO\" = ?"},
      {"PK_NORME", "NOM", "La norme :", "d'une norme :",
       "est référencé par les patients et les examens suivants :", "Choix d'une nouvelle norme :",
       "Supprimer la norme et en définir une autre pour les mesures concernées.",
       "Supprimer la norme, les mesures concernées n'auront plus de norme.",
       "La norme \"%s\" va être supprimée.",
       "Les mesures concernées vont être associées à la norme \"%s\".",
       "Les mesures concernées n'auront plus de norme.", kNormList.c_str(),
       "UPDATE \"Posturo\" SET \"FK_Norm\" = ? WHERE \"FK_Norm\" = ?"},
  };
  return kinds[static_cast<int>(kind)];
}

// Works on a copy, so the text with its %s can be filled again with another name. With the name
// Adulte, the norm text becomes: La norme "Adulte" va être supprimée.
QString Formatted(const QString& text, const QString& name) {
  return QString(text).replace(QStringLiteral("%s"), name);
}

}  // namespace

TfmChangeRef::TfmChangeRef(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmChangeRef>()) {
  ui_->setupUi(this);
  // No caption buttons: the wizard ends through its own buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  old_ = std::make_unique<db::QueryModel>(data_.DB);
  // Four titles for the four columns that each list query returns; the profession list fills the
  // last two with NULL to keep that shape.
  old_->setTitles({Tr("Nom "), Tr("Prénom"), Tr("Date"), Tr("Titre")});
  ui_->dbgOld->setModel(old_.get());
  ui_->dbgOld->setItemDelegate(new DateCells(
      config_.ShortDateFormat.empty() ? "dd/mm/yyyy" : config_.ShortDateFormat, ui_->dbgOld));
  ui_->dbgOld->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_->dbgOld->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui_->dbgOld->verticalHeader()->hide();
  ui_->dbgOld->horizontalHeader()->setStretchLastSection(true);
  // Reassigning is the default choice; btDisplayNextClick overrides it when no other reference
  // exists.
  ui_->rbAssociate->setChecked(true);
  ui_->imEnd->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  // A QLabel has no clicked signal, so eventFilter turns a mouse release on these two labels into
  // a choice.
  ui_->labAssociate->installEventFilter(this);
  ui_->labDelete->installEventFilter(this);
  ui_->edSearch->installEventFilter(this);
  ui_->dbgNew->installEventFilter(this);
  connect(ui_->btDisplayNext, &QPushButton::clicked, this, &TfmChangeRef::btDisplayNextClick);
  connect(ui_->btOptPrior, &QPushButton::clicked, this, &TfmChangeRef::btOptPriorClick);
  connect(ui_->btOptNext, &QPushButton::clicked, this, &TfmChangeRef::btOptNextClick);
  connect(ui_->btNewPrior, &QPushButton::clicked, this, &TfmChangeRef::btNewPriorClick);
  connect(ui_->btNewNext, &QPushButton::clicked, this, &TfmChangeRef::btNewNextClick);
  // Double-clicking a row confirms it under the same check as the button.
  connect(ui_->dbgNew, &QAbstractItemView::doubleClicked, this, &TfmChangeRef::btNewNextClick);
  TypeInCapitals(ui_->edSearch, [this](const QString& text) { edSearchChange(text); });
  connect(ui_->btLastPrior, &QPushButton::clicked, this, &TfmChangeRef::btLastPriorClick);
  connect(ui_->btLastEnd, &QPushButton::clicked, this, &TfmChangeRef::btLastEndClick);
  connect(ui_->btLastClose, &QPushButton::clicked, this, [this] { done(kClosed); });
  connect(ui_->btcancel, &QPushButton::clicked, this, &TfmChangeRef::btcancelClick);
  ShowPage(0);
  ApplyFormStyle(this, config_);
}

// The grids are child widgets and outlive the members, so both are detached before old_ and
// newList_ are destroyed.
TfmChangeRef::~TfmChangeRef() {
  ui_->dbgNew->setModel(nullptr);
  ui_->dbgOld->setModel(nullptr);
}

// The table whose row is to be deleted. Its cursor is shared with the rest of the program, which
// is why the wizard restores it on cancelling.
db::Table& TfmChangeRef::References() const {
  switch (kind_) {
    case ReferenceKind::Pathology:
      return data_.tPath;
    case ReferenceKind::Correspondent:
      return data_.tPres;
    case ReferenceKind::Profession:
      return data_.tProf;
    case ReferenceKind::Norm:
      break;
  }
  return data_.tNorme;
}

// The reference table must already stand on the row to delete: RefName is read from its current
// row before the cursor goes to the first row. The key and name passed in are kept for the final
// step, when the cursor is elsewhere.
void TfmChangeRef::Prepare(ReferenceKind kind, int64_t key, const QString& name) {
  kind_ = kind;
  key_ = key;
  name_ = name;
  const KindTexts& t = Texts(kind);
  keyField_ = t.keyField;
  db::Table& references = References();
  ui_->labRef->setText(Tr(t.label));
  ui_->RefName->setText(QString::fromStdString(references.value(t.nameField).asString()));
  setWindowTitle(Tr("Assistant pour la suppression %1").arg(Tr(t.captionWord)));
  ui_->labIntro->setText(Tr(t.intro));
  ui_->labPrompt->setText(Tr(t.prompt));
  ui_->labAssociate->setText(Tr(t.associate));
  ui_->labDelete->setText(Tr(t.clear));
  // Kept apart from the label because Page3Enter fills in the name each time the page is entered
  // and needs the text with its %s intact.
  deletionText_ = Tr(t.endDelete);
  ui_->labEndDelete->setText(deletionText_);
  ui_->labEndAssociate->setText(Tr(t.endAssociate));
  ui_->labEndClear->setText(Tr(t.endClear));
  // A failed read is reported, yet the wizard still opens; this list informs the user and no later
  // step reads from it.
  if (const db::Status s = old_->setQuery(t.list, {db::Value(key)}); !s)
    platform::showMessage(LoggedFailure(kDatabaseNotRead, s), {}, platform::PromptIcon::Error);
  ui_->dbgOld->resizeColumnsToContents();
  // The bookmark is the key: the reference table goes to its first row.
  newList_ = std::make_unique<TableFormBinding>(references);
  newList_->List(ui_->dbgNew, t.nameField, Tr("Nom"));
  ui_->dbgNew->horizontalHeader()->hide();
  (void)references.first();
  ShowPage(0);
}

int TfmChangeRef::ShowModal(ReferenceKind kind, int64_t key, const QString& name) {
  Prepare(kind, key, name);
  // A result other than kClosed counts as cancelled, so the caller has two cases to handle.
  return exec() == kClosed ? kClosed : kCancelled;
}

int TfmChangeRef::CurrentPage() const {
  return ui_->PageControl->currentIndex();
}

// The page is switched before its entry code runs, because Page3Enter gives the focus to btLastEnd
// only if that button is already visible.
void TfmChangeRef::ShowPage(int page) {
  ui_->PageControl->setCurrentIndex(page);
  if (page == 2) ui_->edSearch->setFocus();
  if (page == 3) Page3Enter();
}

// Prepare is called for a stored reference, so a single row means the one being deleted.
bool TfmChangeRef::OnlyOneRow() const {
  return References().recordCount() == 1;
}

void TfmChangeRef::btDisplayNextClick() {
  // The reference alone in its table: nothing to reassign to.
  if (OnlyOneRow()) {
    // The choice page is skipped, so its answer is set here; Page3Enter and btLastEndClick both
    // read these buttons.
    ui_->rbDelete->setChecked(true);
    ShowPage(3);
  } else {
    ShowPage(1);
  }
}

void TfmChangeRef::btOptPriorClick() {
  ShowPage(0);
}

void TfmChangeRef::btOptNextClick() {
  // Deleting without a replacement skips the page where one is chosen.
  ShowPage(ui_->rbDelete->isChecked() ? 3 : 2);
}

void TfmChangeRef::btNewPriorClick() {
  ShowPage(1);
}

void TfmChangeRef::btNewNextClick() {
  // Refuses the reference being deleted as its own replacement. With key_ 7 and the cursor on 7,
  // the rows would be re-pointed to 7 just before 7 is removed.
  db::Table& references = References();
  // The last row is a choice like any other, though the cursor then stands at its end.
  if (references.isEmpty() || references.value(keyField_).asInt64() == key_) {
    platform::showMessage(Tr("Choisissez une nouvelle référence").toStdString());
    return;
  }
  ShowPage(3);
}

void TfmChangeRef::edSearchChange(const QString& text) {
  db::Table& references = References();
  // With no rows there is nothing to move to. Otherwise the search moves the table's cursor
  // itself, so the row found is at once the current choice.
  if (!references.isOpen() || references.isEmpty()) return;
  (void)references.findNearest({db::Value(text.toStdString())});
}

void TfmChangeRef::Page3Enter() {
  // Rebuilt at each entry, since the user may go back and choose another replacement.
  ui_->labEndDelete->setText(Formatted(deletionText_, name_));
  const bool associate = ui_->rbAssociate->isChecked();
  if (associate) {
    const KindTexts& t = Texts(kind_);
    // The cursor still stands on the replacement confirmed on page 2, so its current name is the
    // one to announce.
    const QString chosen = QString::fromStdString(References().value(t.nameField).asString());
    ui_->labEndAssociate->setText(Formatted(Tr(t.endAssociate), chosen));
  }
  ui_->labEndAssociate->setVisible(associate);
  ui_->labEndClear->setVisible(!associate);
  // Once btLastEndClick has hidden the button, it must not take the focus.
  if (ui_->btLastEnd->isVisible()) ui_->btLastEnd->setFocus();
}

// Retraces the jumps forward: to page 0 if the reference is alone, to page 1 after the choice of
// no replacement, else to page 2.
void TfmChangeRef::btLastPriorClick() {
  if (OnlyOneRow()) {
    ShowPage(0);
  } else if (ui_->rbDelete->isChecked()) {
    ShowPage(1);
  } else {
    ShowPage(2);
  }
}

// Re-points first and deletes second, so that no row still uses the reference when it goes. To
// replace key 7 by 12, the update binds 12 then 7; with no replacement it binds 0 then 7. The
// returns on failure come before commit, and failure then holds the text to display.
bool TfmChangeRef::Change(int64_t newKey, std::string& failure) {
  db::Database& database = data_.DB;
  db::Transaction transaction(database);
  if (!transaction.status()) {
    failure = LoggedFailure(kListNotSaved, transaction.status());
    return false;
  }
  // qChange: every row that pointed to the reference now points to the new one.
  if (const db::Status s =
          database.execute(Texts(kind_).update, {db::Value(newKey), db::Value(key_)});
      !s) {
    failure = LoggedFailure(kListNotSaved, s);
    return false;
  }
  db::Table& references = References();
  // This moves the cursor away from the replacement, so the new key has to be read before Change
  // is called. A failed locate has two causes, told apart by lastStatus: the row does not exist,
  // or the read itself failed.
  if (!references.locate(keyField_, db::Value(key_))) {
    failure = LoggedFailure(kRecordNotDeleted,
                            references.lastStatus().ok()
                                ? db::Status(db::ErrorCode::NoRecord, "the reference is gone")
                                : references.lastStatus());
    return false;
  }
  if (const db::Status s = references.remove(); !s) {
    failure = LoggedFailure(kRecordNotDeleted, s);
    return false;
  }
  // Both writes count as done only once this succeeds, hence its own failure text.
  if (const db::Status s = transaction.commit(); !s) {
    failure = LoggedFailure(kRecordNotDeleted, s);
    return false;
  }
  return true;
}

void TfmChangeRef::btLastEndClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Disabling the cancel button also blocks Escape, since reject tests whether that button is
  // enabled.
  ui_->btLastPrior->setEnabled(false);
  ui_->btcancel->setEnabled(false);
  // Read now, while the cursor is on the replacement; Change and the refresh below move it. 0
  // stands for no replacement.
  const int64_t newKey =
      ui_->rbAssociate->isChecked() ? References().value(keyField_).asInt64() : 0;
  // From here the wizard can only be closed.
  ui_->btLastEnd->hide();
  ui_->btLastClose->show();
  ui_->btLastClose->setFocus();
  std::string failure;
  const bool changed = Change(newKey, failure);
  // Whatever happened, the datasets show what is stored now.
  db::Table& referencing = kind_ == ReferenceKind::Profession ? data_.tPat
                           : kind_ == ReferenceKind::Norm     ? data_.tPosturo
                                                              : data_.tExa;
  (void)referencing.refresh();
  db::Table& references = References();
  (void)references.refresh();
  // After a failure the cursor returns to the reference the user wanted to delete, as it does on
  // cancelling.
  if (!changed) (void)references.locate(keyField_, db::Value(key_));
  ui_->labResult->setText(changed ? Tr("Opération réussie...")
                                  : Tr("Echec... ") + QString::fromStdString(failure));
  // Override cursors are stacked, so this must match the call at the top; no return may come
  // between the two.
  QApplication::restoreOverrideCursor();
}

void TfmChangeRef::ToBookmark() {
  (void)References().locate(keyField_, db::Value(key_));
}

void TfmChangeRef::btcancelClick() {
  // The cursor is restored before done, so the caller finds the table on its original row as soon
  // as ShowModal returns.
  ToBookmark();
  done(kCancelled);
}

void TfmChangeRef::reject() {
  // QDialog also comes here when the window is asked to close. Once the final step has started the
  // request is ignored, and btLastClose is the way out.
  if (ui_->btcancel->isEnabled()) btcancelClick();
}

bool TfmChangeRef::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    // labAssociateClick, labDeleteClick: the label selects its button.
    if (watched == ui_->labAssociate) ui_->rbAssociate->setChecked(true);
    if (watched == ui_->labDelete) ui_->rbDelete->setChecked(true);
  }
  if (event->type() == QEvent::KeyPress && watched == ui_->edSearch) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // edSearchKeyPress: Enter chooses, as "&Suivant >" does.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Returning true consumes the key, so the dialog does not also press its default button and
      // move a second time.
      btNewNextClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vard99
