// The editing steps the norm and protocol editors share: the edit mode that enables the
// detail panel with OK and Cancel, new, modify, cancel and post with the duplicate-code
// message, the refusal to close while editing, the list that scrolls one row per wheel
// notch, and the deletion question.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/table.h"

class QAbstractItemView;
class QDialog;
class QPushButton;
class QWidget;

namespace vard99 {

struct Configuration;
class TableFormBinding;

struct TableEditorControls {
  QWidget* panel;  // the detail panel
  QAbstractItemView* list;
  QPushButton *B_New, *B_Modif, *B_Del, *B_OK, *B_Cancel;
  QWidget* T_Code;
};

class TableEditor : public QObject {
 public:
  TableEditor(Configuration& config, QDialog& form, platform::db::Table& table,
              TableFormBinding& binding, const TableEditorControls& controls);
  ~TableEditor() override;

  // On: the panel, OK and Cancel enabled, the list, New, Modify and Delete disabled.
  void SetEditMode(bool on);
  bool Editing() const;
  // A new row appended / the current row put in edit state, in edit mode; false, the
  // error told, when the table refuses.
  bool New();
  bool Modif();
  void Cancel();
  // What was typed is posted; a duplicate code tells `duplicate` and stays in edit mode,
  // as does another refusal (told as a failure to save). `beforePost` writes what the
  // editor fills itself.
  bool Post(const char* duplicate, const std::function<void()>& beforePost = {});
  // Whether the form must stay open: while editing, after telling why.
  bool CloseRefused();
  // "Voulez-vous vraiment supprimer <code> ?" answered OK.
  bool ConfirmDelete(const QString& code);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Configuration& config_;
  QDialog& form_;
  platform::db::Table& table_;
  TableFormBinding& binding_;
  TableEditorControls c_;
};

}  // namespace vard99
