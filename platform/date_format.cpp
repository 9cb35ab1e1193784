/*
 * Walks the format from left to right, taking a run of one date letter in either case as a single
 * field and copying other characters as they are.
 */
#include "platform/date_format.h"

#include <QLocale>
#include <cctype>

namespace platform {
namespace {

char lowerLetter(char c) {
  // A negative char passed to tolower is undefined, hence the cast; bytes of UTF-8 text can be
  // negative.
  return char(std::tolower(static_cast<unsigned char>(c)));
}

bool isDateLetter(char c) {
  const char lower = lowerLetter(c);
  return lower == 'd' || lower == 'm' || lower == 'y';
}

// Pads but never cuts: 7 at width 2 gives "07", 12 at width 1 stays "12".
std::string padded(int value, int width) {
  std::string text = std::to_string(value);
  while (int(text.size()) < width) text.insert(text.begin(), '0');
  return text;
}

}  // namespace

std::string formatDate(const QDate& date, const std::string& format) {
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (!isDateLetter(c)) {
      out += c;
      ++i;
      continue;
    }
    const char lower = lowerLetter(c);
    std::size_t width = 0;
    while (i < format.size() && lowerLetter(format[i]) == lower) {
      ++i;
      ++width;
    }
    if (lower == 'y') {
      // The year 2005 gives "05" for yy and "2005" for yyyy; three letters also give four digits.
      out += width <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
    } else {
      out += padded(lower == 'd' ? date.day() : date.month(), width >= 2 ? 2 : 1);
    }
  }
  return out;
}

std::string systemShortDateFormat() {
  // The toolkit spells months "M" and minutes "m"; a date format has no minutes.
  std::string format = QLocale::system().dateFormat(QLocale::ShortFormat).toStdString();
  for (char& c : format) c = lowerLetter(c);
  return format;
}

}  // namespace platform
