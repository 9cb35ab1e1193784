// Decimal and date texts of the settings file.
#include "settings/settings_text.h"

#include <QLocale>
#include <charconv>
#include <cmath>

#include "platform/text.h"

namespace vardbox {

namespace {
// Two-digit years land within this many years before today, as the system reads them.
constexpr int kTwoDigitYearWindow = 50;
}  // namespace

bool ParseDecimal(const std::string& text, double* value) {
  const std::string t = platform::trimmed(text);
  if (t.empty()) return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

std::string ShortestDecimal(double value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string SystemDecimal(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string s(text, end);
  for (char& c : s) {
    if (c == '.') c = platform::systemDecimalSeparator();
  }
  return s;
}

std::string ShortDateText(QDate date) {
  return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
}

QDate ParseShortDate(const std::string& text) {
  const QLocale locale = QLocale::system();
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  QDate date = locale.toDate(QString::fromStdString(platform::trimmed(text)), format);
  // A two-digit year reads as 19xx; the system keeps such dates near today.
  if (date.isValid() && !format.contains(QLatin1String("yyyy")) &&
      date.year() < QDate::currentDate().year() - kTwoDigitYearWindow) {
    date = date.addYears(100);
  }
  return date;
}

}  // namespace vardbox
