#include "shell/masked_text.h"

#include <QLineEdit>

namespace vard99 {

QString MaskedText(const QLineEdit& edit) {
  if (edit.inputMask().isEmpty()) return edit.text();
  // The shown text has the mask's blank character where nothing was typed; the records
  // hold a plain blank there.
  const QString mask = edit.inputMask();
  const qsizetype sep = mask.lastIndexOf(QLatin1Char(';'));
  const QChar blank = sep >= 0 && sep + 1 < mask.size() ? mask.at(sep + 1) : QLatin1Char(' ');
  QString text = edit.displayText();
  if (blank != QLatin1Char(' ')) text.replace(blank, QLatin1Char(' '));
  return text;
}

bool IsEmptyMaskText(const QLineEdit& edit) {
  if (edit.inputMask().isEmpty()) return edit.text().trimmed().isEmpty();
  for (const QChar c : MaskedText(edit))
    if (c.isLetterOrNumber()) return false;
  return true;
}

}  // namespace vard99
