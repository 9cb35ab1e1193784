/*
 * Keeps a grid and a database table on the same row while the user searches, adds, renames or
 * deletes entries. The table's cursor leads: a click moves it, and the table's listener then
 * brings the grid's selection to wherever the cursor stands. The buttons and the function keys
 * share the same handlers, which call BeforeMove before they move the cursor. SetUp must run
 * before the window is used, since it builds the models and connects the controls; closing then
 * refills the other list through the derived window.
 */
#include "records/reference_list.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/db/query.h"
#include "platform/db/table_model.h"
#include "platform/prompt.h"
#include "records/record_helpers.h"
#include "records/tfm_change_ref.h"
#include "records/titled_columns.h"
#include "shell/database_failure.h"
#include "shell/delete_question.h"
#include "shell/form_style.h"
#include "shell/grid_wheel.h"
#include "shell/long_lived.h"
#include "shell/tf_data.h"
#include "shell/tfm_input_box.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr int kOk = 1;
constexpr const char* kDuplicate = "Référence existante !";

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmReferenceList", text);
}

QString Text(const db::Value& v) {
  return QString::fromStdString(v.asString());
}

}  // namespace

// The configuration, data and table are held by reference and must outlive the window. The traits
// are copied, but their strings remain pointers, so the text they point to must live as long. The
// controls stay null until SetUp.
TfmReferenceList::TfmReferenceList(Configuration& config, TF_Data& data, db::Table& table,
                                   const ReferenceListTraits& traits, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), table_(table), traits_(traits) {}

// The listener captures this and the table can outlive the window, so it is taken off here. The
// models are members, destroyed before the QDialog base deletes its child widgets, so the grid
// drops its model now rather than keep a pointer to a dead one.
TfmReferenceList::~TfmReferenceList() {
  qApp->removeEventFilter(this);
  if (listener_ != 0) table_.removeListener(listener_);
  if (c_.grid != nullptr) c_.grid->setModel(nullptr);
}

void TfmReferenceList::SetUp(const ReferenceListControls& controls) {
  c_ = controls;
  model_ = std::make_unique<db::TableModel>(table_);
  QStringList titles{Tr("Nom")};
  std::vector<std::string> columns{traits_.nameField};
  if (traits_.firstNameField != nullptr) {
    columns.emplace_back(traits_.firstNameField);
    titles << Tr("Prénom");
  }
  model_->setColumns(columns);
  titled_ = std::make_unique<TitledColumns>(model_.get(), titles);
  QTableView* grid = c_.grid;
  grid->setModel(titled_.get());
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  // Only the correspondents have a title row.
  grid->horizontalHeader()->setVisible(traits_.firstNameField != nullptr);
  if (traits_.firstNameField != nullptr) grid->setColumnWidth(0, 180);
  grid->viewport()->installEventFilter(this);
  // setModel gives the grid a new selection model, so this connection has to come after it. The
  // recNo test ends the loop: moving the table makes FollowCursor select the same row, which comes
  // back here with nothing left to move.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!current.isValid() || current.row() == table_.recNo()) return;
            BeforeMove();
            (void)table_.moveToRow(current.row());
          });
  listener_ = table_.addListener([this](db::Table::Change change, int) {
    if (change != db::Table::Change::Field) FollowCursor();
  });

  TypeInCapitals(c_.Search, [this](const QString& text) { SearchChange(text); });
  connect(c_.B_New, &QPushButton::clicked, this, [this] { B_NewClick(); });
  connect(c_.B_Mod, &QPushButton::clicked, this, [this] { B_ModClick(); });
  connect(c_.B_Del, &QPushButton::clicked, this, [this] { B_DelClick(); });
  // FormKeyUp: the window previews the keys, which work whichever control has the focus.
  qApp->installEventFilter(this);
  FollowCursor();
  ApplyFormStyle(this, config_);
}

void TfmReferenceList::FollowCursor() {
  if (c_.grid == nullptr || table_.state() == db::Table::State::Insert) return;
  const int row = table_.recNo();
  if (row < 0 || c_.grid->currentIndex().row() == row) return;
  c_.grid->selectionModel()->setCurrentIndex(
      titled_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TfmReferenceList::eventFilter(QObject* watched, QEvent* event) {
  if (c_.grid != nullptr && watched == c_.grid->viewport() && event->type() == QEvent::Wheel) {
    BeforeMove();
    return MoveOneRowPerNotch(table_, event);
  }
  if (event->type() == QEvent::KeyRelease) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The filter sits on the application and sees other windows' keys too, so only widgets of this
    // window count. Auto-repeat releases are ignored: a key held down acts once, when it is let
    // go.
    if (widget != nullptr && widget->window() == this && !key->isAutoRepeat() &&
        FormKeyUp(key->key()))
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TfmReferenceList::FormKeyUp(int key) {
  switch (key) {
    case Qt::Key_F2:
      B_NewClick();
      return true;
    case Qt::Key_F3:
      B_ModClick();
      return true;
    case Qt::Key_F4:
      B_DelClick();
      return true;
    case Qt::Key_F5:
      FormClose();
      return true;
    case Qt::Key_F6:
      c_.Search->setFocus();
      return true;
    default:
      return false;
  }
}

void TfmReferenceList::SearchChange(const QString& text) {
  if (!table_.isOpen() || table_.isEmpty()) return;
  BeforeMove();
  // A failed read leaves the cursor where it was: the search only moves it.
  (void)table_.findNearest({db::Value(text.toStdString())});
}

// Name first, then the first name where the list has one: {DUPONT, JEAN} for a pair, {DUPONT} for
// a name alone.
std::vector<db::Value> TfmReferenceList::KeyValues(const QString& name,
                                                   const QString& firstName) const {
  std::vector<db::Value> key{db::Value(name.toStdString())};
  if (traits_.firstNameField != nullptr) key.emplace_back(firstName.toStdString());
  return key;
}

bool TfmReferenceList::AskNames(const QString& name, const QString& firstName, QString& newName,
                                QString& newFirstName) {
  TfmInputBox* box = LongLived<TfmInputBox>();
  std::unique_ptr<TfmInputBox> own;
  if (box == nullptr) {
    own = std::make_unique<TfmInputBox>(config_, this);
    box = own.get();
  }
  const bool pair = traits_.firstNameField != nullptr;
  const int answer = box->ShowModal(Tr(traits_.caption), pair ? Tr("Prénom") : QString(), newName,
                                    pair, firstName, name);
  newFirstName = pair ? box->ed2emeChamp()->text() : QString();
  // Only the name is required: OK with an empty first name is accepted.
  return answer == kOk && !newName.isEmpty();
}

void TfmReferenceList::B_NewClick() {
  if (!table_.isOpen()) return;
  BeforeMove();
  QString name, firstName;
  if (!AskNames({}, {}, name, firstName)) return;
  // A name (pair) already there adds nothing, and says nothing.
  if (table_.findKey(KeyValues(name, firstName))) {
    // findKey has moved the cursor to the existing row, so the grid shows that one.
    FocusGrid();
    return;
  }
  if (!table_.append()) return;
  // written keeps the first failure: the first name is not set after a failed name, and
  // postOrCancel receives that status.
  db::Status written = table_.setValue(traits_.nameField, db::Value(name.toStdString()));
  if (written && traits_.firstNameField != nullptr)
    written = table_.setValue(traits_.firstNameField, db::Value(firstName.toStdString()));
  if (const db::Status s = table_.postOrCancel(written); !s) {
    platform::showMessage(s.code() == db::ErrorCode::KeyViolation
                              ? Tr(kDuplicate).toStdString()
                              : LoggedFailure(kListNotSaved, s));
  }
  FocusGrid();
}

// A row is current, the last one too: the cursor that reached the end (the wheel, Last)
// still stands on it.
bool TfmReferenceList::OnRow() const {
  return table_.isOpen() && !table_.isEmpty();
}

void TfmReferenceList::B_ModClick() {
  if (!OnRow()) return;
  BeforeMove();
  // The key identifies the row whatever the search does to the cursor. Renaming row 7 to a name
  // held by row 12 finds key 12, so the name is taken; finding key 7 again is no conflict. Either
  // way locate returns to row 7 before the message or the edit.
  const db::Value key = table_.value(traits_.keyField);
  const QString name = Text(table_.value(traits_.nameField));
  const QString firstName =
      traits_.firstNameField != nullptr ? Text(table_.value(traits_.firstNameField)) : QString();
  QString newName, newFirstName;
  if (!AskNames(name, firstName, newName, newFirstName)) return;
  if (newName == name && newFirstName == firstName) return;
  // Another row with that name (pair) is refused; the search moves the cursor, which
  // then goes back to the row being renamed.
  const bool taken =
      table_.findKey(KeyValues(newName, newFirstName)) && !(table_.value(traits_.keyField) == key);
  (void)table_.locate(traits_.keyField, key);
  if (taken) {
    platform::showMessage(Tr(kDuplicate).toStdString());
    return;
  }
  db::Status s = table_.edit();
  if (s) s = table_.setValue(traits_.nameField, db::Value(newName.toStdString()));
  if (s && traits_.firstNameField != nullptr)
    s = table_.setValue(traits_.firstNameField, db::Value(newFirstName.toStdString()));
  if (const db::Status posted = table_.postOrCancel(s); !posted) {
    platform::showMessage(posted.code() == db::ErrorCode::KeyViolation
                              ? Tr(kDuplicate).toStdString()
                              : LoggedFailure(kListNotSaved, posted));
  }
  FocusGrid();
}

void TfmReferenceList::B_DelClick() {
  if (!OnRow()) return;
  BeforeMove();
  if (table_.state() == db::Table::State::Edit) {
    // What was typed on the row is kept before the row is deleted or reassigned.
    if (const db::Status s = table_.post(); !s) {
      platform::showMessage(LoggedFailure(kListNotSaved, s), {}, platform::PromptIcon::Error);
      return;
    }
  }
  const db::Value key = table_.value(traits_.keyField);
  const QString name = Text(table_.value(traits_.nameField));
  if (!ConfirmDelete(config_, this, name)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  db::Query& q = data_.Query;
  // The query is shared through data_, so it is closed before its SQL changes and again before the
  // wizard is given data_.
  q.close();
  q.setSql(traits_.countInUse);
  q.setParams({key});
  const db::Status counted = q.open();
  const int64_t users = counted && !q.eof() ? q.value(0).asInt64() : 0;
  q.close();
  QApplication::restoreOverrideCursor();
  // users is also 0 when the count failed, so the failure is tested first; otherwise a row still
  // in use could be taken for a free one. With 0 rows counted the record is removed; with 3, say,
  // the wizard opens on its key.
  if (!counted) {
    platform::showMessage(LoggedFailure(kDatabaseNotRead, counted), {},
                          platform::PromptIcon::Error);
  } else if (users == 0) {
    if (const db::Status s = table_.remove(); !s)
      platform::showMessage(LoggedFailure(kRecordNotDeleted, s), {}, platform::PromptIcon::Error);
  } else {
    TfmChangeRef wizard(config_, data_, this);
    wizard.ShowModal(traits_.kind, key.asInt64(), name);
  }
  (void)table_.refresh();
  FocusGrid();
}

void TfmReferenceList::FocusGrid() {
  FollowCursor();
  if (c_.grid != nullptr) c_.grid->setFocus();
}

void TfmReferenceList::FormClose() {
  BeforeMove();
  // The refill walks the table: the window's row comes back afterwards.
  const bool onRow = OnRow() && table_.state() == db::Table::State::Browse;
  // Only a table in Browse state has its place kept; during an edit or insert the locate below is
  // skipped.
  const db::Value key = onRow ? table_.value(traits_.keyField) : db::Value();
  RefillOtherList();
  if (onRow) (void)table_.locate(traits_.keyField, key);
}

// RefillOtherList is virtual, so it has to run here, while the derived window still exists, and
// not in the base destructor. closing_ is set before the refill, so a second call to done goes
// straight to QDialog.
void TfmReferenceList::done(int result) {
  if (!closing_) {
    closing_ = true;
    FormClose();
  }
  QDialog::done(result);
}

}  // namespace vard99
