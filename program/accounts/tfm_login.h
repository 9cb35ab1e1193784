// TfmLogin, "Droits d'accès": checks a user name and password against the Users table at
// start, for the inactivity lock and before the user accounts are edited. Created for
// each showing.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class TfmLogin;
}

namespace vard99 {

struct Configuration;
class TF_Data;

// Step 7 of the start: the French installations ask who works, except the edition
// without accounts.
bool LoginAskedAtStart(const Configuration& config);

class TfmLogin : public QDialog {
  Q_OBJECT

 public:
  TfmLogin(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmLogin() override;

  // 1 only after a successful check, 2 when the user cancelled. With adminOnly the user
  // is "ADMIN" and cannot be changed.
  int ShowModal(bool adminOnly);
  // The login of the user `name`, who cannot be changed: 1 once that user's password was
  // checked, 2 when cancelled. That user becomes the last user.
  int ShowModalFor(const QString& name);

  void B_OKClick();
  void B_CancelClick();

 public slots:
  void done(int result) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Check { kMayClose = 0, kExpired = 1, kWrong = 2, kAlreadyTold = 3 };

  void FillLastUser();
  int CheckTypedUser();
  // Asks the new password twice and stores its hash for user `name`; false when it was
  // not stored (cancelled, different, or a database too old for it: the user was told).
  bool SetNewPassword(const QString& name);
  void WriteLastUser();

  Configuration& config_;
  TF_Data& data_;
  std::unique_ptr<Ui::TfmLogin> ui_;
  std::string typed_;  // the typed password, apart from the masked field
  bool nameEdited_ = false;
  bool nameGiven_ = false;  // ShowModalFor: the name is the caller's
  int check_ = kWrong;
};

}  // namespace vard99
