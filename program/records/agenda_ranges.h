// The working-hour ranges of section [Agenda]: one range per weekday from Monday (1)
// to Saturday (6), in decimal hours, read and written as the ranges window holds them.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>

#include "records/range_values.h"

namespace platform {
class IniFile;
}

namespace vard99 {

inline constexpr const char* kAgendaSection = "Agenda";
inline constexpr int kRangeDays = 6;

struct WorkingRanges {
  bool active = false;
  // Index 0 is Monday. Each from 6 to 21 hours, 9 to 18 until read.
  std::array<RangeValues, kRangeDays> days;
};

// The ranges as the window is designed, before the file is read.
WorkingRanges DesignRanges();
// plageActive, startplage1..6 and endplage1..6 into `ranges`: a text that does not
// convert gives 9 and 18; a value of 0 or below leaves the range as it was.
void LoadRanges(const platform::IniFile& file, WorkingRanges& ranges);
// One decimal with the system's decimal separator ("8,5" under French settings).
bool SaveRanges(platform::IniFile& file, const WorkingRanges& ranges);

// Decimal hours as minutes since midnight: whole hours rounded, the minutes truncated
// (8.5 gives 510).
int HoursToMinutes(double hours);
// Decimal hours as "HH:MM" with the minutes truncated (7.5 gives "07:30").
QString HoursText(double hours);
// The minutes of an "HH:MM" text (characters 1-2 and 4-5); nothing when unreadable.
std::optional<int> TimeTextMinutes(const QString& text);

}  // namespace vard99
