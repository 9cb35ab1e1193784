/*
 * Carries a form between browsing and editing one row, keeping three things in step: the table's
 * state, the fields tied to it by the binding, and which controls are enabled. New or Modif opens
 * an edit, and Post or Cancel ends it. A refused Post leaves the edit mode as it was, so the user
 * can correct the entry and try again.
 */
#include "posture/table_editor.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QPushButton>

#include "platform/prompt.h"
#include "shell/database_failure.h"
#include "shell/delete_question.h"
#include "shell/grid_wheel.h"
#include "shell/table_form_binding.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr const char* kEditMode = "Mode édition activé ... Vous devez valider ou annuler !";

}  // namespace

TableEditor::TableEditor(Configuration& config, QDialog& form, db::Table& table,
                         TableFormBinding& binding, const TableEditorControls& controls)
    : QObject(&form), config_(config), form_(form), table_(table), binding_(binding), c_(controls) {
  // The filter sits on the viewport because an item view receives its wheel events there, not on
  // the view itself.
  c_.list->viewport()->installEventFilter(this);
}

TableEditor::~TableEditor() = default;

void TableEditor::SetEditMode(bool on) {
  for (QWidget* w : {c_.panel, static_cast<QWidget*>(c_.B_OK), static_cast<QWidget*>(c_.B_Cancel)})
    w->setEnabled(on);
  for (QWidget* w : {static_cast<QWidget*>(c_.list), static_cast<QWidget*>(c_.B_New),
                     static_cast<QWidget*>(c_.B_Modif), static_cast<QWidget*>(c_.B_Del)})
    w->setEnabled(!on);
}

bool TableEditor::Editing() const {
  // The OK button's state serves as the edit flag, so it should be changed through SetEditMode
  // alone.
  return c_.B_OK->isEnabled();
}

// Edit mode goes on before the focus is set, as a disabled widget cannot take it, and is taken
// back when the append fails.
bool TableEditor::New() {
  SetEditMode(true);
  c_.T_Code->setFocus();
  if (const db::Status s = table_.append(); !s) {
    platform::showMessage(LoggedFailure(kListNotSaved, s));
    SetEditMode(false);
    return false;
  }
  return true;
}

// Here the table is asked first, so a refusal leaves nothing to undo. An empty table returns false
// without a message.
bool TableEditor::Modif() {
  if (table_.isEmpty()) return false;
  if (const db::Status s = table_.edit(); !s) {
    platform::showMessage(LoggedFailure(kListNotSaved, s));
    return false;
  }
  SetEditMode(true);
  c_.T_Code->setFocus();
  return true;
}

void TableEditor::Cancel() {
  table_.cancel();
  binding_.Follow();
  SetEditMode(false);
}

bool TableEditor::Post(const char* duplicate, const std::function<void()>& beforePost) {
  // A table still browsing is put in edit state first, so that the fields can be written to the
  // row.
  if (table_.state() == db::Table::State::Browse) {
    if (const db::Status s = table_.edit(); !s) {
      platform::showMessage(LoggedFailure(kListNotSaved, s));
      return false;
    }
  }
  binding_.Commit();
  // Runs after Commit, so that what the editor fills in itself is not overwritten by the typed
  // fields.
  if (beforePost) beforePost();
  const db::Status s = table_.post();
  // Tested ahead of the general failure, which would otherwise catch a duplicate key too.
  if (s.code() == db::ErrorCode::KeyViolation) {
    platform::showMessage(duplicate);
    return false;
  }
  if (!s) {
    platform::showMessage(LoggedFailure(kListNotSaved, s), {}, platform::PromptIcon::Error);
    return false;
  }
  SetEditMode(false);
  binding_.Follow();
  return true;
}

bool TableEditor::CloseRefused() {
  if (!Editing()) return false;
  platform::showMessage(kEditMode);
  return true;
}

bool TableEditor::ConfirmDelete(const QString& code) {
  // The qualifier is needed: the plain name would find this method and not the free function.
  return vard99::ConfirmDelete(config_, &form_, code);
}

// One row per notch, while the table is open.
bool TableEditor::eventFilter(QObject* watched, QEvent* event) {
  if (table_.isOpen() && MoveOneRowPerNotch(table_, event)) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace vard99
