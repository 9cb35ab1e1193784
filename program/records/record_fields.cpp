/*
 * Carries values between a record's columns and the edit controls mapped to them. The delegate
 * picks the conversion by the control's class, and filling, reading and clearing must agree on
 * what stands for null in each. Reading back writes to the model only while the record is being
 * edited and only when the value differs. The two free functions drive that delegate for a whole
 * row, over each mapped column.
 */
#include "records/record_fields.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "shell/masked_text.h"

namespace vard99 {

namespace {

constexpr const char* kDateFormat = "dd/MM/yyyy";

// Only the start is compared, as a Qt input mask may end with ";" and a blank character.
bool IsDateMask(const QLineEdit& edit) {
  return edit.inputMask().startsWith(QLatin1String("99/99/9999"));
}

// A button's place in this list is the number stored in the record, so the order of the group's
// children must not change. Buttons in nested widgets are not counted.
QList<QRadioButton*> Choices(QGroupBox* group) {
  return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// A choice outside the list, such as -1, leaves every button unchecked.
void CheckChoice(QGroupBox* group, int choice) {
  const QList<QRadioButton*> buttons = Choices(group);
  for (int i = 0; i < buttons.size(); ++i) {
    // No button checked needs the group's exclusivity lifted for a moment.
    buttons[i]->setAutoExclusive(false);
    buttons[i]->setChecked(i == choice);
    buttons[i]->setAutoExclusive(true);
  }
}

// A null field and an empty text are the same record value.
bool SameValue(const QVariant& a, const QVariant& b) {
  // Without this, leaving an untouched empty box would write an empty text over a null.
  const bool aEmpty = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
  const bool bEmpty = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
  if (aEmpty || bEmpty) return aEmpty == bEmpty;
  // Compared as dates, because the two sides may hold a date in different types.
  if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
    return a.toDate() == b.toDate();
  // Text comparison lets the number 3 from a spin box equal a stored "3".
  return a.toString() == b.toString();
}

}  // namespace

RecordFieldDelegate::RecordFieldDelegate(std::function<bool()> editing, QObject* parent)
    : QItemDelegate(parent), editing_(std::move(editing)) {}

void RecordFieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QVariant value = index.data(Qt::EditRole);
  if (auto* group = qobject_cast<QGroupBox*>(editor)) {
    // Null must not become 0, which would check the first button.
    CheckChoice(group, value.isNull() ? -1 : value.toInt());
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    if (IsDateMask(*edit)) {
      edit->setText(value.isNull() ? QString() : value.toDate().toString(kDateFormat));
    } else {
      edit->setText(value.toString());
    }
  } else if (auto* box = qobject_cast<QCheckBox*>(editor)) {
    box->setChecked(value.toBool());
  } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    spin->setValue(value.toInt());
  } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
    // Takes effect only on an editable combo box; the text need not be in its list.
    list->setEditText(value.toString());
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
    memo->setPlainText(value.toString());
  } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
    // No date shows blank: the control's lowest date stands for it, never shown as a date.
    date->setSpecialValueText(QStringLiteral(" "));
    // Qt shows the special text in place of the lowest date, so that date reads as blank.
    date->setDate(value.isNull() ? date->minimumDate() : value.toDate());
  } else {
    QItemDelegate::setEditorData(editor, index);
  }
}

// The reverse of setEditorData, with the same test for each class of control. A control of another
// class gives null.
QVariant RecordFieldDelegate::EditorValue(QWidget* editor) {
  if (auto* group = qobject_cast<QGroupBox*>(editor)) {
    const QList<QRadioButton*> buttons = Choices(group);
    for (int i = 0; i < buttons.size(); ++i)
      if (buttons[i]->isChecked()) return i;
    // No button checked is a null, matching the -1 used when filling.
    return {};
  }
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    if (!IsDateMask(*edit)) return MaskedText(*edit);
    if (IsEmptyMaskText(*edit)) return {};
    // A date that is incomplete or impossible, such as 31/02/2024, is stored as null.
    const QDate date = QDate::fromString(edit->text(), kDateFormat);
    return date.isValid() ? QVariant(date) : QVariant();
  }
  if (auto* box = qobject_cast<QCheckBox*>(editor)) return box->isChecked();
  if (auto* spin = qobject_cast<QSpinBox*>(editor)) return spin->value();
  if (auto* list = qobject_cast<QComboBox*>(editor)) return list->currentText();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) return memo->toPlainText();
  // The lowest date stands for blank, so it is read back as null and cannot itself be entered as a
  // date.
  if (auto* date = qobject_cast<QDateEdit*>(editor))
    return date->date() == date->minimumDate() ? QVariant() : QVariant(date->date());
  return {};
}

void RecordFieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
  // A control leaving the focus while the record is only shown changes nothing.
  if (!editing_ || !editing_()) return;
  const QVariant value = EditorValue(editor);
  // An equal value is not written, so merely passing through a field does not change the record.
  if (SameValue(value, index.data(Qt::EditRole))) return;
  model->setData(index, value, Qt::EditRole);
}

// Works on the control alone, with no model or editing test, so emptying the window writes nothing
// by itself.
void RecordFieldDelegate::ClearEditor(QWidget* editor) {
  if (auto* group = qobject_cast<QGroupBox*>(editor)) {
    CheckChoice(group, -1);
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->clear();
  } else if (auto* box = qobject_cast<QCheckBox*>(editor)) {
    box->setChecked(false);
  } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    // A spin box has no blank state; its minimum is shown instead.
    spin->setValue(spin->minimum());
  } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
    list->setEditText({});
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
    memo->clear();
  } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
    // No record shows no date, not the control's own first date (01/01/2000).
    date->setSpecialValueText(QStringLiteral(" "));
    date->setDate(date->minimumDate());
  }
}

// Goes through the delegate, so its rules hold here too: outside editing nothing is written, and
// unchanged values are skipped. Without a model or a current row it does nothing.
void CommitEditors(QDataWidgetMapper& mapper) {
  QAbstractItemModel* model = mapper.model();
  const int row = mapper.currentIndex();
  if (model == nullptr || row < 0) return;
  for (int column = 0; column < model->columnCount(); ++column) {
    // Columns without a mapped control are passed over.
    if (QWidget* editor = mapper.mappedWidgetAt(column))
      mapper.itemDelegate()->setModelData(editor, model, model->index(row, column));
  }
}

void ShowRow(QDataWidgetMapper& mapper, int row) {
  QAbstractItemModel* model = mapper.model();
  // Only a row that exists can fill the controls; an empty table or a row out of range takes the
  // path below.
  if (model != nullptr && row >= 0 && row < model->rowCount()) {
    mapper.setCurrentIndex(row);
    return;
  }
  mapper.setCurrentIndex(-1);
  // The controls are emptied one by one, since there is no row to fill them from.
  for (int column = 0; model != nullptr && column < model->columnCount(); ++column)
    if (QWidget* editor = mapper.mappedWidgetAt(column)) RecordFieldDelegate::ClearEditor(editor);
}

}  // namespace vard99
