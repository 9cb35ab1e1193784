/*
 * Turns the date, time and number texts of the Access sources into typed values, and splits a
 * date-and-time value into its two parts. The text readers trim their input and return an empty
 * optional when it does not parse, leaving the caller to decide what a bad text means. No state is
 * kept between calls.
 */
#include "maintenance/import/access_values.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace harvel {

std::optional<QDate> readTextDate(const std::string& text, QDate today) {
  static const QRegularExpression separators(QStringLiteral("[^0-9]+"));
  // Any run of non-digits separates, so "3/4/98" and "03-04-98" give the same parts; a time after
  // the date makes more than three and is refused.
  const QStringList parts =
      QString::fromStdString(text).trimmed().split(separators, Qt::SkipEmptyParts);
  if (parts.size() != 3) return std::nullopt;
  const int day = parts[0].toInt(), month = parts[1].toInt();
  int year = parts[2].toInt();
  if (parts[2].size() <= 2) {
    // With today in 2024, "05/03/98" is tried as 2098, lies ahead and becomes 1998; "05/03/20"
    // stays 2020.
    year += today.year() / 100 * 100;
    const QDate candidate(year, month, day);
    if (candidate.isValid() && candidate > today) year -= 100;
  }
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;
  return date;
}

std::optional<QTime> readTextTime(const std::string& text) {
  const QString t = QString::fromStdString(text).trimmed();
  for (const char* format : {"H:mm:ss", "H:mm", "H:m:s", "H:m"}) {
    const QTime time = QTime::fromString(t, QString::fromLatin1(format));
    if (time.isValid()) return time;
  }
  return std::nullopt;
}

std::optional<double> readTextNumber(const std::string& text) {
  const QString t = QString::fromStdString(text).trimmed();
  if (t.isEmpty()) return 0.0;
  bool ok = false;
  // Grouping is never written in these files: "1,5" is never fifteen.
  QLocale system = QLocale::system();
  system.setNumberOptions(QLocale::RejectGroupSeparator);
  double v = system.toDouble(t, &ok);
  if (!ok) v = QLocale::c().toDouble(t, &ok);
  if (!ok) return std::nullopt;
  return v;
}

QDate datePartOf(const platform::db::Value& v) {
  return v.asDate();
}

QTime timePartOf(const platform::db::Value& v) {
  if (v.kind() == platform::db::Value::Kind::Time) return v.asTime();
  const std::string text = v.asString();
  // "yyyy-MM-dd HH:mm:ss": the time follows the date.
  return platform::db::Value(text.size() > 11 ? text.substr(11) : text).asTime();
}

std::string shortDateText(QDate date) {
  return date.toString(QString::fromLatin1(kAccessShortDate)).toStdString();
}

}  // namespace harvel
