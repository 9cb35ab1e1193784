/*
 * Converts between QDate and text under formats made of d, m and y. SplitFormat reduces a format
 * to its first separator and its runs of letters, and both ParseDate and RebuildDateText follow
 * those runs. StrToDateFlexible chains the two: it rearranges fixed character positions into the
 * saved format, then parses the result. ReadShortDateFormat sets the configuration's format from
 * the registry or the settings file.
 */
#include "shell/date_text.h"

#include <QLocale>
#include <cctype>
#include <vector>

#include "platform/date_format.h"
#include "platform/ini.h"
#include "platform/registry.h"
#include "shell/app_log.h"
#include "shell/configuration.h"

namespace vard99 {

namespace {

constexpr const char* kRegionalKey = "HKEY_CURRENT_USER\\Control Panel\\International";
constexpr const char* kDefaultShortDate = "mm/dd/yyyy";
// A year written with two digits falls within this many years of today.
constexpr int kTwoDigitYearWindow = 50;

bool IsDateLetter(char c) {
  const char lower = char(std::tolower(static_cast<unsigned char>(c)));
  return lower == 'd' || lower == 'm' || lower == 'y';
}

struct FormatGroup {
  char letter;  // 'd', 'm' or 'y'
  int width;
};

// The separator and the three letter groups of a format; false when it has no separator.
bool SplitFormat(const std::string& format, char& separator, std::vector<FormatGroup>& groups) {
  separator = 0;
  groups.clear();
  for (const char c : format) {
    if (IsDateLetter(c)) {
      const char lower = char(std::tolower(static_cast<unsigned char>(c)));
      // A change of letter opens a new group, whatever its case: "dd/mm/yyyy" gives d of width 2,
      // m of width 2 and y of width 4.
      if (groups.empty() || groups.back().letter != lower) {
        groups.push_back({lower, 0});
      }
      ++groups.back().width;
    } else if (separator == 0) {
      separator = c;
    }
  }
  // A format with fewer groups, such as "dd/mm", is refused as well.
  return separator != 0 && groups.size() == 3;
}

}  // namespace

std::string FormatDate(const QDate& date, const std::string& format) {
  return platform::formatDate(date, format);
}

std::optional<QDate> ParseDate(const std::string& text, const std::string& format) {
  char separator = 0;
  std::vector<FormatGroup> groups;
  if (!SplitFormat(format, separator, groups)) return std::nullopt;
  int day = 0, month = 0, year = 0;
  std::size_t pos = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      value = value * 10 + (text[pos] - '0');
      // Tested before pos moves on, so five digits pass and a sixth is refused; value stays below
      // a million and cannot overflow.
      if (pos - start > 4) return std::nullopt;
      ++pos;
    }
    const std::size_t digits = pos - start;
    if (digits == 0) return std::nullopt;
    if (groups[g].letter == 'y') {
      year = value;
      if (digits <= 2) {
        const int thisYear = QDate::currentDate().year();
        // The century is today's, then moved by one if needed. If this year is 2030, 85 becomes
        // 2085, beyond 2080, and so 1985, while 80 stays 2080: the window runs from 1981 to 2080.
        year += thisYear / 100 * 100;
        if (year > thisYear + kTwoDigitYearWindow) year -= 100;
        if (year <= thisYear - kTwoDigitYearWindow) year += 100;
      }
    } else {
      (groups[g].letter == 'd' ? day : month) = value;
    }
    if (g + 1 < groups.size()) {
      // The separator must follow the digits directly; blanks are accepted only before a number
      // and at the end of the text.
      if (pos >= text.size() || text[pos] != separator) return std::nullopt;
      ++pos;
    }
  }
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos != text.size()) return std::nullopt;
  // QDate refuses 31/02 or month 13, and also the zero left in a part that the format does not
  // name.
  const QDate date(year, month, day);
  return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::string SystemShortDateFormat() {
  // The toolkit spells months "M" and minutes "m"; a date format has no minutes. The
  // default locale is the system's, or the one the program took for a system without one.
  std::string format = QLocale().dateFormat(QLocale::ShortFormat).toStdString();
  for (char& c : format) c = char(std::tolower(static_cast<unsigned char>(c)));
  return format;
}

int AgeInYears(const QDate& birth, const QDate& today) {
  int years = today.year() - birth.year();
  // Someone born on 29/02/2000 is still 22 on 28/02/2023 and turns 23 on 1 March.
  if (today.month() < birth.month() ||
      (today.month() == birth.month() && today.day() < birth.day())) {
    --years;
  }
  return years;
}

void ReadShortDateFormat(Configuration& config) {
  const auto regional =
      platform::readRegistryValue(kRegionalKey, "sShortDate", config.ProgramFolder);
  if (!regional) return;
  // An empty setting gives 0, which takes the last branch and reads the settings file.
  const char first = regional->empty() ? 0 : char(std::tolower((*regional)[0]));
  if (first == 'm') {
    config.ShortDateFormat = "mm/dd/yyyy";
  } else if (first == 'd') {
    config.ShortDateFormat = "dd/mm/yyyy";
  } else {
    config.ShortDateFormat =
        platform::IniFile(config.ProgramSettings()).readString("Main", "ShortDate", kDefaultShortDate);
  }
}

std::string RebuildDateText(const std::string& text, const std::string& format) {
  char separator = 0;
  std::vector<FormatGroup> groups;
  if (!SplitFormat(format, separator, groups)) return {};
  // substr throws when it starts past the end, so a short text gives an empty part here, which
  // ParseDate then refuses for want of digits.
  auto part = [&text](std::size_t from, std::size_t count) {
    return from < text.size() ? text.substr(from, count) : std::string();
  };
  auto dayOrMonth = [](const std::string& digits, int width) {
    if (width == 2) return digits;
    // A one-letter group drops leading zeros: "05" becomes "5", and "00" keeps a single "0".
    const std::size_t nonZero = digits.find_first_not_of('0');
    return nonZero == std::string::npos ? std::string("0") : digits.substr(nonZero);
  };
  std::string out;
  for (const FormatGroup& group : groups) {
    if (!out.empty()) out += separator;
    if (group.letter == 'd') {
      out += dayOrMonth(part(0, 2), group.width);
    } else if (group.letter == 'm') {
      out += dayOrMonth(part(3, 2), group.width);
    } else {
      // With "m/d/yy", the text "25/12/2023" becomes "12/25/23".
      out += group.width == 4 ? part(6, 4) : part(8, 2);
    }
  }
  return out;
}

int StrToDateFlexible(const std::string& text, QDate& date) {
  const std::string& format = Config().SavedShortDateFormat;
  const std::string rebuilt = RebuildDateText(text, format);
  if (rebuilt.empty()) {
    WriteAppLog("erreur : date separator n'est pas dans la date à traiter");
    return -1;
  }
  const auto parsed = ParseDate(rebuilt, format);
  // On -1 the caller's `date` keeps the value it had.
  if (!parsed) return -1;
  date = *parsed;
  return 1;
}

}  // namespace vard99
