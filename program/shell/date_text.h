// Dates as text in the program's short date format, written with the letters d, m
// and y in any case ("dd/mm/yyyy", "M/d/yyyy"): one or two letters for a day or month
// (two keep a leading zero), two or four for a year.
#pragma once

#include <QDate>
#include <optional>
#include <string>

namespace vard99 {

struct Configuration;

std::string FormatDate(const QDate& date, const std::string& format);
// Day, month and year separated by the format's separator, in its order, each part one
// or more digits; a year of one or two digits falls within 50 years of today.
std::optional<QDate> ParseDate(const std::string& text, const std::string& format);

// The system's short date format in these letters.
std::string SystemShortDateFormat();

// Whole years from `birth` to `today`, one less before this year's birthday.
int AgeInYears(const QDate& birth, const QDate& today);

// The program's short date format from the user's regional setting (first letter "m"
// month first, "d" day first) or, for another order, from [Main] ShortDate; unchanged
// when the regional setting is missing.
void ReadShortDateFormat(Configuration& config);

// The day, month and year of `text` (characters 1-2, 4-5 and 7-10) written again in
// the order and widths of `format`; empty when the format has no separator.
std::string RebuildDateText(const std::string& text, const std::string& format);

// `text` read through the system format saved at start: 1 with the date, -1 when it
// does not convert.
int StrToDateFlexible(const std::string& text, QDate& date);

}  // namespace vard99
