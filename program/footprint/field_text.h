// Writes to a view's fields that leave a field alone when it already shows the same:
// the animation rewrites every value at each image, and an equal text or style would
// still relayout and repaint the control.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>

namespace vard99 {

template <typename Field>
void SetFieldText(Field* field, const QString& text) {
  if (field->text() != text) field->setText(text);
}

inline void SetFieldToolTip(QWidget* widget, const QString& hint) {
  if (widget->toolTip() != hint) widget->setToolTip(hint);
}

inline void SetFieldStyle(QWidget* widget, const QString& style) {
  if (widget->styleSheet() != style) widget->setStyleSheet(style);
}

}  // namespace vard99
