/*
 * Moves each weekday's working hours between decimal hours in the settings file and range objects,
 * and converts hours and clock texts to minutes. Days are numbered from 1 in the file's keys and
 * from 0 in the array. Loading changes the ranges it is given, so they should hold usable values
 * beforehand, such as those of DesignRanges.
 */
#include "records/agenda_ranges.h"

#include <cmath>

#include "platform/ini.h"
#include "platform/text.h"
#include "shell/number_text.h"

namespace vard99 {

namespace {

constexpr double kRangeMin = 6;
constexpr double kRangeMax = 21;
constexpr double kDefaultStart = 9;
constexpr double kDefaultEnd = 18;

double ReadHours(const platform::IniFile& file, const std::string& key, double def) {
  // The default travels as text, so a missing key passes through the same parsing as a stored
  // value.
  const std::string text = file.readString(kAgendaSection, key, platform::formatNumber("%g", def));
  try {
    return SafeStrToFloat(text);
  } catch (const ConvertError&) {
    return def;
  }
}

}  // namespace

WorkingRanges DesignRanges() {
  WorkingRanges ranges;
  for (RangeValues& day : ranges.days) {
    day.SetMax(kRangeMax);
    day.SetMin(kRangeMin);
    day.SetSelStart(kDefaultStart);
    day.SetSelEnd(kDefaultEnd);
  }
  return ranges;
}

void LoadRanges(const platform::IniFile& file, WorkingRanges& ranges) {
  ranges.active = file.readBool(kAgendaSection, "plageActive", false);
  for (int n = 1; n <= kRangeDays; ++n) {
    const double start = ReadHours(file, "startplage" + std::to_string(n), kDefaultStart);
    const double end = ReadHours(file, "endplage" + std::to_string(n), kDefaultEnd);
    RangeValues& day = ranges.days[n - 1];
    // Zero or a negative number leaves the day's present value in place.
    if (start > 0) day.SetSelStart(start);
    if (end > 0) day.SetSelEnd(end);
  }
}

bool SaveRanges(platform::IniFile& file, const WorkingRanges& ranges) {
  bool ok = file.writeBool(kAgendaSection, "plageActive", ranges.active);
  for (int n = 1; n <= kRangeDays; ++n) {
    const RangeValues& day = ranges.days[n - 1];
    // The write stands before "&& ok" so that it still runs after an earlier failure; the result
    // is true only if all writes succeeded.
    ok = file.writeString(kAgendaSection, "startplage" + std::to_string(n),
                          platform::formatNumber("%2.1f", day.SelStart())) &&
         ok;
    ok = file.writeString(kAgendaSection, "endplage" + std::to_string(n),
                          platform::formatNumber("%2.1f", day.SelEnd())) &&
         ok;
  }
  return ok;
}

int HoursToMinutes(double hours) {
  double whole = 0;
  const double fraction = std::modf(hours, &whole);
  // 9.5 splits into 9 and 0.5, giving 540 + 30 = 570.
  return static_cast<int>(platform::roundHalfEven(whole * 60)) +
         static_cast<int>(std::trunc(fraction * 60));
}

QString HoursText(double hours) {
  double whole = 0;
  const double fraction = std::modf(hours, &whole);
  return QString::asprintf("%.2d:%.2d", static_cast<int>(whole),
                           static_cast<int>(std::trunc(fraction * 60)));
}

std::optional<int> TimeTextMinutes(const QString& text) {
  bool hoursRead = false;
  bool minutesRead = false;
  // Reads fixed positions: "09:30" gives 570, and " 9:30" does too, but "9:30" gives nothing
  // because "9:" is not a number. The separator and the ranges of the numbers are not checked.
  const int hours = text.mid(0, 2).trimmed().toInt(&hoursRead);
  const int minutes = text.mid(3, 2).trimmed().toInt(&minutesRead);
  if (!hoursRead || !minutesRead) return std::nullopt;
  return hours * 60 + minutes;
}

}  // namespace vard99
