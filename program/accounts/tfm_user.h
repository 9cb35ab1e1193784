// TfmUser, "Utilisateurs": the user editor. Creates, renames, gives a new password to and
// deletes the users of the Users table; the row chosen when it closes becomes the
// current user once that user has logged in. Created for each showing and shown modally.
#pragma once

#include <QDialog>
#include <memory>

#include "platform/db/table_model.h"

namespace Ui {
class TfmUser;
}

namespace vard99 {

struct Configuration;
class TF_Confirm;
class TF_Data;
class TfmInputBox;

class TfmUser : public QDialog {
  Q_OBJECT

 public:
  TfmUser(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmUser() override;

  void B_NewClick();
  void B_ModClick();
  void B_DelClick();
  void SearchChange(const QString& text);
  // The closing actions: the current row, another user's after that user's login, becomes
  // the current user; after a change the
  // agenda's user lists are read again. F5 runs them with the window left open.
  void FormClose();

 public slots:
  void done(int result) override;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;  // FormKeyUp

 private:
  // The two-field input box of the whole run when the program runs, else one of its own.
  TfmInputBox& InputBox();
  TF_Confirm& Confirm();
  // Asks a name and a password; false when cancelled. `name` comes back upper case.
  bool AskUser(const QString& name, QString& typedName, std::string& password);
  // The stored form of `password`: a hash, "" for none; false when the column cannot
  // hold it (the user was told).
  bool StoredForm(const std::string& password, std::string& stored);
  QDate ExpiryFor(const QString& name) const;
  // Key order again, on the row of `key`.
  void BackToKeyOrder(int64_t key);
  void ShowCurrentRow();
  int64_t CurrentKey();

  Configuration& config_;
  TF_Data& data_;
  std::unique_ptr<Ui::TfmUser> ui_;
  platform::db::TableModel model_;
  std::unique_ptr<TfmInputBox> ownInputBox_;
  std::unique_ptr<TF_Confirm> ownConfirm_;
  bool changed_ = false;
  bool following_ = false;  // the grid is being moved to the table's row
};

}  // namespace vard99
