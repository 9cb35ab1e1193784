// The three reference-list windows (correspondents, pathologies, professions) are one
// design: a grid of the reference table in its name order, a search field, New, Modify
// and Delete (a row still in use goes through the reassignment wizard), the wheel that
// moves one row per notch, F2 to F6, and the other window's list refilled on closing.
// Each window says what differs in its ReferenceListTraits.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "platform/db/table.h"
#include "shell/named_controls.h"
#include "shell/reference_wizard.h"

class QIdentityProxyModel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace platform::db {
class TableModel;
}

namespace vard99 {

struct Configuration;
class TF_Data;

struct ReferenceListTraits {
  const char* caption;         // of the window and of its input dialog
  const char* tableName;       // "Pres"
  const char* keyField;        // "PK_PRE"
  const char* nameField;       // "NOM"
  const char* firstNameField;  // "PRENOM", or nullptr
  const char* countInUse;      // the rows that point to a key (one bound value)
  ReferenceKind kind;          // of the reassignment wizard
};

struct ReferenceListControls {
  QTableView* grid;
  QLineEdit* Search;
  QPushButton *B_New, *B_Mod, *B_Del;
};

class TfmReferenceList : public QDialog, public OwnControls<TfmReferenceList> {
  Q_OBJECT

 public:
  ~TfmReferenceList() override;

  platform::db::Table& table() { return table_; }

  void SearchChange(const QString& text);
  void B_NewClick();
  void B_ModClick();
  void B_DelClick();
  // F2 New, F3 Modify, F4 Delete, F5 the refill of the closing, F6 the search field.
  bool FormKeyUp(int key);
  // FormClose, also run by F5: the other window's list filled again, showing the name
  // its record points to; the table stays on its row.
  void FormClose();

 public slots:
  void done(int result) override;

 protected:
  TfmReferenceList(Configuration& config, TF_Data& data, platform::db::Table& table,
                   const ReferenceListTraits& traits, QWidget* parent);
  // After the window's setupUi: the grid, the search, the buttons and the keys.
  void SetUp(const ReferenceListControls& controls);

  // The window's own refill on closing and F5.
  virtual void RefillOtherList() = 0;
  // What was typed in the window's own fields, written into the record before the
  // cursor moves (the correspondents' detail panel).
  virtual void BeforeMove() {}

  bool eventFilter(QObject* watched, QEvent* event) override;

  Configuration& config_;
  TF_Data& data_;
  platform::db::Table& table_;

 private:
  // The name (and first name) typed in the input dialog; false when cancelled or empty.
  bool AskNames(const QString& name, const QString& firstName, QString& newName,
                QString& newFirstName);
  std::vector<platform::db::Value> KeyValues(const QString& name, const QString& firstName) const;
  void FollowCursor();
  void FocusGrid();
  bool OnRow() const;

  ReferenceListTraits traits_;
  ReferenceListControls c_{};
  std::unique_ptr<platform::db::TableModel> model_;
  std::unique_ptr<QIdentityProxyModel> titled_;
  int listener_ = 0;
  bool closing_ = false;
};

}  // namespace vard99
