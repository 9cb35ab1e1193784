/*
 * Edits the Users table through one shared cursor, data_.tUser, which the grid, the search and the
 * buttons all move. Grid and cursor follow each other: picking a row moves the cursor, and
 * ShowCurrentRow moves the grid back to it. Creating or changing a user switches to the name index
 * to look for a duplicate, writes the row in one chain of steps, then returns to key order.
 * Closing offers the current row to the options as the current user and passes changes on to the
 * agenda windows.
 */
#include "accounts/tfm_user.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>

#include "accounts/password_hash.h"
#include "accounts/tfm_login.h"
#include "platform/db/query.h"
#include "platform/prompt.h"
#include "settings/tfm_options.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"
#include "shell/tf_confirm.h"
#include "shell/tf_data.h"
#include "shell/tfm_input_box.h"
#include "shell/vard_application.h"
#include "ui_tfm_user.h"

namespace vard99 {

namespace {

namespace db = platform::db;

constexpr int kOk = 1;
constexpr const char* kAdmin = "ADMIN";
constexpr const char* kCaption = "Utilisateurs";
constexpr const char* kPasswordLabel = "Mot de passe";
constexpr const char* kNameIndex = "Utilisateur existant";
constexpr const char* kNameTaken = "Référence existante !";
constexpr const char* kAdminKept = "Suppression impossible de ADMIN !";
constexpr const char* kUserInUse =
    "Cette référence est en cours d'utilisation ... Suppression impossible !";
constexpr const char* kCountPatients = "SELECT COUNT(*) FROM \"Patient\" WHERE \"FK_USE\" = ?";
// Accounts of the time-limited edition run for 90 days; the others practically never end.
constexpr int kLimitedEdition = 1;
constexpr int kLimitedAccountDays = 90;
const QDate kNoExpiry(2050, 1, 1);

void Tell(const char* text) {
  platform::showMessage(text, kCaption, platform::PromptIcon::Warning);
}

// The program's long-lived window of that form when it runs, else `own` (created at first
// use).
template <class Form>
Form& SharedOrOwn(std::unique_ptr<Form>& own, Configuration& config, QWidget* parent) {
  // Looked up at each call, so a long-lived form wins even after an own one was created.
  if (Form* shared = LongLived<Form>()) return *shared;
  if (!own) own = std::make_unique<Form>(config, parent);
  return *own;
}

}  // namespace

TfmUser::TfmUser(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent),
      config_(config),
      data_(data),
      ui_(std::make_unique<Ui::TfmUser>()),
      model_(data.tUser) {
  ui_->setupUi(this);
  model_.setColumns({"NOM"});  // sUser
  ui_->dg_User->setModel(&model_);
  // Connected after setModel, which gives the view its selection model. Connected earlier, the
  // signal would belong to another object.
  connect(ui_->dg_User->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!following_ && current.isValid()) (void)data_.tUser.moveToRow(current.row());
          });
  // A reset leaves the view without a current row, so the table's row is selected again.
  connect(&model_, &QAbstractItemModel::modelReset, this, &TfmUser::ShowCurrentRow);
  connect(ui_->Search, &QLineEdit::textEdited, this, [this](const QString& text) {
    // setText puts the caret at the end, so its place is kept for typing in the middle of a name.
    // Names are stored in upper case, hence the conversion; setText does not emit textEdited, so
    // this does not call itself.
    const int at = ui_->Search->cursorPosition();
    ui_->Search->setText(text.toUpper());
    ui_->Search->setCursorPosition(at);
    SearchChange(ui_->Search->text());
  });
  connect(ui_->B_New, &QPushButton::clicked, this, &TfmUser::B_NewClick);
  connect(ui_->B_Mod, &QPushButton::clicked, this, &TfmUser::B_ModClick);
  connect(ui_->B_Del, &QPushButton::clicked, this, &TfmUser::B_DelClick);
  ApplyFormStyle(this, config);
  ShowCurrentRow();
}

TfmUser::~TfmUser() = default;

TfmInputBox& TfmUser::InputBox() {
  return SharedOrOwn<TfmInputBox>(ownInputBox_, config_, this);
}

TF_Confirm& TfmUser::Confirm() {
  return SharedOrOwn<TF_Confirm>(ownConfirm_, config_, this);
}

void TfmUser::ShowCurrentRow() {
  // Moving the grid's row posts the table's record: not while one is being written.
  if (data_.tUser.state() != db::Table::State::Browse) return;
  // Selecting the row would otherwise come back through currentRowChanged and move the table to
  // where it already stands.
  following_ = true;
  const int row = data_.tUser.recNo();
  if (row >= 0 && row < model_.rowCount()) ui_->dg_User->setCurrentIndex(model_.index(row, 0));
  following_ = false;
}

// Reads the table's row, not the grid's, so after a findKey it gives the key of the row found.
int64_t TfmUser::CurrentKey() {
  return data_.tUser.field("PK_USE").asInt64();
}

// Walks the names in index order. With ADMIN, DUPONT and MARTIN, "E" stops at MARTIN, "Z" runs
// past the end and falls back to MARTIN, and an empty text stops at ADMIN. The table stays in name
// order afterwards.
void TfmUser::SearchChange(const QString& text) {
  db::Table& users = data_.tUser;
  if (users.indexFields() != std::vector<std::string>{"NOM"}) (void)users.setIndexName(kNameIndex);
  // The nearest name: the first one at or after the typed text, else the last.
  (void)users.first();
  while (!users.eof() && QString::fromStdString(users.field("NOM").asString()) < text)
    (void)users.next();
  if (users.eof()) (void)users.last();
  ShowCurrentRow();
}

bool TfmUser::AskUser(const QString& name, QString& typedName, std::string& password) {
  TfmInputBox& box = InputBox();
  if (box.ShowModal(kCaption, kPasswordLabel, typedName, true, {}, name, InputBoxUse::Password) !=
      kOk)
    return false;
  // Blanks alone come back as an empty name, which both callers treat as nothing to do.
  typedName = typedName.trimmed().toUpper();
  password = box.ed2emeChamp()->text().toStdString();
  box.ed2emeChamp()->clear();  // the typed password stays nowhere once read
  return true;
}

// Callers run this before append or edit, so a refused hash leaves no record half written.
bool TfmUser::StoredForm(const std::string& password, std::string& stored) {
  // No password: the login asks the user for one at the first login.
  if (password.empty()) {
    stored.clear();
    return true;
  }
  stored = HashPassword(password);
  return PasswordColumnHolds(data_.DB, stored);
}

// Counted from today at each save, so changing a user also renews the account. Saved on 1 March,
// it ends on 30 May; the login still accepts it that day and refuses it from 31 May.
QDate TfmUser::ExpiryFor(const QString& name) const {
  if (config_.EditionCode == kLimitedEdition && name != kAdmin)
    return QDate::currentDate().addDays(kLimitedAccountDays);
  return kNoExpiry;
}

void TfmUser::BackToKeyOrder(int64_t key) {
  db::Table& users = data_.tUser;
  (void)users.setIndexFields({"PK_USE"});
  // A key of 0 means that no row was created, so there is none to look for.
  if (key > 0) (void)users.locate("PK_USE", db::Value(key));
  ShowCurrentRow();
}

void TfmUser::B_NewClick() {
  QString name;
  std::string password;
  if (!AskUser({}, name, password) || name.isEmpty()) return;
  db::Table& users = data_.tUser;
  int64_t key = 0;
  (void)users.setIndexName(kNameIndex);
  std::string stored;
  if (users.findKey({db::Value(name.toStdString())})) {
    Tell(kNameTaken);
  } else if (StoredForm(password, stored)) {
    // Each step runs only if the one before succeeded, so s keeps the first failure and cancel
    // drops the unfinished record.
    db::Status s = users.append();
    if (s) s = users.setValue("NOM", db::Value(name.toStdString()));
    if (s) s = users.setValue("PASS_WD", db::Value(stored));
    if (s) s = users.setValue("EXPIRE_DATE", db::Value(ExpiryFor(name)));
    if (s) s = users.post();
    if (s) {
      changed_ = true;
      key = users.lastInsertId();
    } else {
      users.cancel();
      platform::showMessage(LoggedFailure(kUserNotSaved, s), kCaption, platform::PromptIcon::Error);
    }
  }
  BackToKeyOrder(key);
}

void TfmUser::B_ModClick() {
  db::Table& users = data_.tUser;
  if (users.isEmpty()) return;
  // Taken before the duplicate search, which moves the table to another row.
  const int64_t key = CurrentKey();
  const QString before = QString::fromStdString(users.field("NOM").asString());
  QString name;
  std::string password;
  if (!AskUser(before, name, password) || name.isEmpty()) return;
  // Nothing is written here, so the expiry date is not renewed either.
  if (name == before && password.empty()) return;

  (void)users.setIndexName(kNameIndex);
  std::string stored;
  // Finding the user's own row is no duplicate: giving user 5 a new password under the same name
  // finds key 5 again, while key 8 means that the name is taken.
  if (users.findKey({db::Value(name.toStdString())}) && CurrentKey() != key) {
    Tell(kNameTaken);
  } else if (password.empty() || StoredForm(password, stored)) {
    (void)users.locate("PK_USE", db::Value(key));
    db::Status s = users.edit();
    if (s) s = users.setValue("NOM", db::Value(name.toStdString()));
    // An empty password field keeps the stored password.
    if (s && !password.empty()) s = users.setValue("PASS_WD", db::Value(stored));
    if (s) s = users.setValue("EXPIRE_DATE", db::Value(ExpiryFor(name)));
    if (s) s = users.post();
    if (s) {
      changed_ = true;
    } else {
      users.cancel();
      platform::showMessage(LoggedFailure(kUserNotSaved, s), kCaption, platform::PromptIcon::Error);
    }
  }
  BackToKeyOrder(key);
}

void TfmUser::B_DelClick() {
  db::Table& users = data_.tUser;
  if (users.isEmpty()) return;
  const std::string name = users.field("NOM").asString();
  if (name == kAdmin) {
    Tell(kAdminKept);
    return;
  }
  const QString question = "Voulez-vous vraiment supprimer " + QString::fromStdString(name) + " ?";
  if (Confirm().ShowModal(question) == kOk && users.state() != db::Table::State::Insert) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::Query& q = data_.Query;
    q.setSql(kCountPatients);
    q.setParams({db::Value(CurrentKey())});
    const db::Status counted = q.open();
    // A failed count also gives 0, so the failure is tested first below; otherwise a user with
    // patients could be deleted.
    const int64_t patients = counted && !q.eof() ? q.value(0).asInt64() : 0;
    // The login uses this same query object, so it is closed once the count is copied.
    q.close();
    QApplication::restoreOverrideCursor();
    if (!counted) {
      platform::showMessage(LoggedFailure(kDatabaseNotRead, counted), kCaption,
                            platform::PromptIcon::Error);
    } else if (patients > 0) {
      Tell(kUserInUse);
    } else if (const db::Status s = users.remove(); s) {
      changed_ = true;
    } else {
      platform::showMessage(LoggedFailure(kUserNotSaved, s), kCaption, platform::PromptIcon::Error);
    }
  }
  ShowCurrentRow();
  ui_->dg_User->setFocus();
}

void TfmUser::FormClose() {
  if (auto* options = LongLived<TfmOptions>()) {
    const int64_t key = CurrentKey();
    // Another user's row makes that user the current one only after that user's login:
    // nobody works under a practitioner's name without the practitioner's password.
    if (key > 0 && key != options->Model().Values().User.toLongLong()) {
      // Key and name are copied before the login, which can store a new password and then refresh
      // tUser.
      const QString name = QString::fromStdString(data_.tUser.field("NOM").asString());
      TfmLogin login(config_, data_, this);
      if (login.ShowModalFor(name) == kOk)
        options->Edit([key](Settings& s) { s.User = QString::number(key); });
    }
  }
  if (!changed_) return;
  // The agenda's practitioner lists, where those windows exist.
  CallNamed("TfmParam", "LoadUsers");
  if (CallNamed("TfmAgenda", "LoadUsers")) CallNamed("TfmAgenda", "BuildGrid", Q_ARG(bool, false));
}

// QDialog brings both accept and reject here, so the closing actions run either way, while this
// window can still be the login's parent. A cancelled login does not keep it open.
void TfmUser::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TfmUser::keyReleaseEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F2:
      B_NewClick();
      break;
    case Qt::Key_F3:
      B_ModClick();
      break;
    case Qt::Key_F4:
      B_DelClick();
      break;
    case Qt::Key_F5:
      FormClose();
      break;
    case Qt::Key_F6:
      ui_->Search->setFocus();
      break;
    default:
      QDialog::keyReleaseEvent(event);
  }
}

}  // namespace vard99
