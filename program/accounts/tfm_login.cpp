#include "accounts/tfm_login.h"

#include <QDate>
#include <QKeyEvent>
#include <filesystem>

#include "accounts/password_hash.h"
#include "platform/db/query.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/form_style.h"
#include "shell/tf_data.h"
#include "shell/tfm_input_box.h"
#include "ui_tfm_login.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr const char* kAdmin = "ADMIN";
constexpr int kDefaultLastUser = 99;
constexpr int kEditionWithoutAccounts = 7;
// The library's settings file keeps the last user.
constexpr const char* kLibrarySettings = "Vardbox.ini";
constexpr const char* kWrongUserText = "Utilisateur ou mot de passe incorrect !";
constexpr const char* kExpiredText = "Votre compte a expiré";
constexpr const char* kNewPasswordCaption = "Nouveau mot de passe";
constexpr const char* kNewPasswordLabel = "Nouveau mot de passe";
constexpr const char* kRepeatLabel = "Confirmez le mot de passe";
constexpr const char* kEmptyPassword = "Le mot de passe ne peut pas être vide.";
constexpr const char* kPasswordsDiffer = "Les deux mots de passe sont différents.";
// A value stored by an older version cannot be checked here.
constexpr const char* kNeedsAdmin =
    "Le mot de passe de cet utilisateur doit être renouvelé. Connectez-vous en ADMIN pour "
    "le définir.";

constexpr const char* kSelectUser =
    "SELECT \"PASS_WD\", \"EXPIRE_DATE\" FROM \"Users\" WHERE \"NOM\" = ?";
constexpr const char* kUserKey = "SELECT \"PK_USE\" FROM \"Users\" WHERE \"NOM\" = ?";
constexpr const char* kUserName = "SELECT \"NOM\" FROM \"Users\" WHERE \"PK_USE\" = ?";
constexpr const char* kStorePassword = "UPDATE \"Users\" SET \"PASS_WD\" = ? WHERE \"NOM\" = ?";

}  // namespace

bool LoginAskedAtStart(const Configuration& config) {
  return config.Language == kFrenchLanguage && config.EditionCode != kEditionWithoutAccounts;
}

TfmLogin::TfmLogin(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmLogin>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ui_->ePassWd->installEventFilter(this);
  // The password field shows stars only; the typed text is kept apart.
  connect(ui_->ePassWd, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text.isEmpty()) typed_.clear();
  });
  connect(ui_->eLogin, &QLineEdit::textEdited, this, [this] { nameEdited_ = true; });
  connect(ui_->B_OK, &QPushButton::clicked, this, [this] {
    B_OKClick();
    done(kOk);
  });
  connect(ui_->B_Cancel, &QPushButton::clicked, this, [this] {
    B_CancelClick();
    done(kCancel);
  });
  ApplyFormStyle(this, config);
}

TfmLogin::~TfmLogin() = default;

int TfmLogin::ShowModal(bool adminOnly) {
  if (adminOnly)
    ui_->eLogin->setText(kAdmin);
  else
    FillLastUser();
  check_ = kWrong;
  nameGiven_ = false;
  ui_->eLogin->setReadOnly(adminOnly);
  return exec() == kOk ? kOk : kCancel;
}

int TfmLogin::ShowModalFor(const QString& name) {
  ui_->eLogin->setText(name);
  check_ = kWrong;
  nameGiven_ = true;
  ui_->eLogin->setReadOnly(true);
  return exec() == kOk ? kOk : kCancel;
}

void TfmLogin::FillLastUser() {
  const auto file = platform::findFileNoCase(config_.ProgramFolder, kLibrarySettings);
  if (!file) return;
  const int key = platform::IniFile(*file).readInteger("Main", "LastUser", kDefaultLastUser);
  platform::db::Query& q = data_.Query;
  q.setSql(kUserName);
  q.setParams({key});
  if (q.open().ok() && !q.eof())
    ui_->eLogin->setText(QString::fromStdString(q.value(0).asString()));
  q.close();
}

void TfmLogin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  nameEdited_ = false;
  ui_->ePassWd->clear();
  typed_.clear();
  // The caret starts in the first field to fill: a newcomer's name is not typed as a password.
  if (ui_->eLogin->text().trimmed().isEmpty())
    ui_->eLogin->setFocus();
  else
    ui_->ePassWd->setFocus();
}

bool TfmLogin::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ui_->ePassWd || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Backspace) {
    if (!typed_.empty()) typed_.pop_back();
    ui_->ePassWd->setText(QString(static_cast<int>(typed_.size()), '*'));
    return true;
  }
  const QString text = key->text();
  if (text.size() == 1 && PasswordCharAccepted(text.front())) {
    typed_ += text.front().toLatin1();
    ui_->ePassWd->setText(QString(static_cast<int>(typed_.size()), '*'));
    return true;
  }
  // Every other printable key is dropped; Enter, Tab and Escape keep their use.
  if (!text.isEmpty() && text.front().isPrint()) return true;
  return QDialog::eventFilter(watched, event);
}

void TfmLogin::B_OKClick() {
  check_ = CheckTypedUser();
}

void TfmLogin::B_CancelClick() {
  check_ = kMayClose;
}

void TfmLogin::reject() {
  B_CancelClick();
  done(kCancel);
}

int TfmLogin::CheckTypedUser() {
  const QString name = ui_->eLogin->text().toUpper();
  platform::db::Query& q = data_.Query;
  q.setSql(kSelectUser);
  q.setParams({name.toStdString()});
  const bool found = q.open().ok() && !q.eof();
  const std::string stored = found ? q.value(0).asString() : std::string();
  const platform::db::Value expires = found ? q.value(1) : platform::db::Value();
  q.close();  // before a new password is stored or another login asked
  if (!found) return kWrong;

  // An account without an expiry date never expires.
  const bool expired =
      config_.EditionCode == 1 && !expires.isNull() && expires.asDate() < QDate::currentDate();
  if (IsPasswordHash(stored)) {
    if (!PasswordMatches(typed_, stored)) return kWrong;
    return expired ? kExpired : kMayClose;
  }
  // Nothing can be checked here: an expired account is not given a new password.
  if (expired) return kExpired;
  if (stored.empty() || name == kAdmin) {
    // A new installation's ADMIN, a row added by the upgrade, or ADMIN's value from an
    // older version: a new password is asked at once.
    return SetNewPassword(name) ? kMayClose : kAlreadyTold;
  }
  platform::showMessage(kNeedsAdmin, windowTitle().toStdString(), platform::PromptIcon::Warning);
  TfmLogin admin(config_, data_, this);
  return admin.ShowModal(true) == kOk && SetNewPassword(name) ? kMayClose : kAlreadyTold;
}

bool TfmLogin::SetNewPassword(const QString& name) {
  TfmInputBox box(config_, this);
  QString unused;
  if (box.ShowModal(kNewPasswordCaption, kNewPasswordLabel, unused, true, {}, name,
                    InputBoxUse::NewPassword) != kOk)
    return false;
  const QString first = box.ed2emeChamp()->text();
  if (first.isEmpty()) {
    platform::showMessage(kEmptyPassword, kNewPasswordCaption, platform::PromptIcon::Warning);
    return false;
  }
  if (box.ShowModal(kNewPasswordCaption, kRepeatLabel, unused, true, {}, name,
                    InputBoxUse::NewPassword) != kOk)
    return false;
  if (box.ed2emeChamp()->text() != first) {
    platform::showMessage(kPasswordsDiffer, kNewPasswordCaption, platform::PromptIcon::Warning);
    return false;
  }
  const std::string hash = HashPassword(first.toStdString());
  if (!PasswordColumnHolds(data_.DB, hash)) return false;
  const auto stored = data_.DB.execute(kStorePassword, {hash, name.toStdString()});
  if (!stored.ok()) {
    platform::showMessage(LoggedFailure(kUserNotSaved, stored), kNewPasswordCaption,
                          platform::PromptIcon::Error);
    return false;
  }
  if (data_.tUser.isOpen()) (void)data_.tUser.refresh();
  return true;
}

void TfmLogin::done(int result) {
  if (check_ == kWrong || check_ == kExpired) {
    platform::showMessage(check_ == kWrong ? kWrongUserText : kExpiredText,
                          windowTitle().toStdString(), platform::PromptIcon::Warning);
    // The refused password goes: the next one is typed into an empty field.
    ui_->ePassWd->clear();
    ui_->ePassWd->setFocus();
    return;
  }
  if (check_ == kAlreadyTold) return;
  // A given name becomes the last user only once its login succeeded.
  if (nameEdited_ || (nameGiven_ && result == kOk)) WriteLastUser();
  QDialog::done(result);
}

void TfmLogin::WriteLastUser() {
  platform::db::Query& q = data_.Query;
  q.setSql(kUserKey);
  q.setParams({ui_->eLogin->text().toUpper().toStdString()});
  if (q.open().ok() && !q.eof()) {
    const int key = q.value(0).asInt();
    const auto file = platform::findFileNoCase(config_.ProgramFolder, kLibrarySettings);
    platform::IniFile(file ? *file : config_.ProgramFolder / kLibrarySettings)
        .writeInteger("Main", "LastUser", key);
    // The library keeps its own copy and writes it back when it saves its settings.
    VDSetLastUser(key);
  }
  q.close();
}

}  // namespace vard99
