/*
 * Brings a stored shoe size to one written form with a single pattern and a decimal comma.
 */
#include "shell/shoe_size_text.h"

#include <QRegularExpression>

namespace vard99 {

QString ShoeSizeText(const QString& stored) {
  const QString size = stored.trimmed();
  static const QRegularExpression number(QStringLiteral(R"(^(\d+)\s*(?:[,.]\s*(\d*))?$)"));
  const QRegularExpressionMatch parts = number.match(size);
  if (!parts.hasMatch()) return size == QLatin1String(",") ? QString() : size;
  const QString whole = parts.captured(1);
  const QString half = parts.captured(2);
  // "38, " is trimmed to "38,", so the second group is empty and gives "38".
  return half.isEmpty() ? whole : whole + QLatin1Char(',') + half;
}

}  // namespace vard99
