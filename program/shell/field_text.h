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

// A field that only ever shows numbers ("  125", "12.5", "#") is drawn without text
// shaping: digits and signs have no ligatures nor kerned pairs, so they look the same,
// and each new value is laid out and painted in a good deal less time (the animation
// rewrites such fields at every image).
inline void ShowNumbersOnly(QWidget* field) {
  QFont font = field->font();
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  field->setFont(font);
}

inline void SetFieldToolTip(QWidget* widget, const QString& hint) {
  if (widget->toolTip() != hint) widget->setToolTip(hint);
}

inline void SetFieldStyle(QWidget* widget, const QString& style) {
  if (widget->styleSheet() != style) widget->setStyleSheet(style);
}

}  // namespace vard99
