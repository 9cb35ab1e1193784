// Decimal and date texts of the settings file.
#include "settings/settings_text.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace vardbox {

namespace {
// Two-digit years land within this many years before today, as the system reads them.
constexpr int kTwoDigitYearWindow = 50;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}
}  // namespace

bool ParseDecimal(const std::string& text, double* value) {
  const std::string t = Trimmed(text);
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

std::string ShortDateText(QDate date) {
  return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
}

QDate ParseShortDate(const std::string& text) {
  const QLocale locale = QLocale::system();
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  QDate date = locale.toDate(QString::fromStdString(Trimmed(text)), format);
  // A two-digit year reads as 19xx; the system keeps such dates near today.
  if (date.isValid() && !format.contains(QLatin1String("yyyy")) &&
      date.year() < QDate::currentDate().year() - kTwoDigitYearWindow) {
    date = date.addYears(100);
  }
  return date;
}

}  // namespace vardbox
