// Values of the Access sources as the earlier programs wrote them: dates and times held
// as text, numbers in the system's format, and the date-and-time columns split.
#pragma once

#include <QDate>
#include <QTime>
#include <optional>
#include <string>

#include "platform/db/value.h"

namespace harvel {

// The short date format the Access imports read and write their date texts in.
inline constexpr const char* kAccessShortDate = "dd/MM/yy";

// A date held as text, read day, month, year; a two-digit year takes the century that
// puts the date no later than `today`. Empty when the text is no date.
std::optional<QDate> readTextDate(const std::string& text, QDate today);
// A time held as text ("hh:mm" or "hh:mm:ss"); empty when it is none.
std::optional<QTime> readTextTime(const std::string& text);
// A number held as text, in the system's number format, a point accepted too; empty text
// reads as 0, anything else that is no number as nothing.
std::optional<double> readTextNumber(const std::string& text);
// The parts of a date-and-time column.
QDate datePartOf(const platform::db::Value& v);
QTime timePartOf(const platform::db::Value& v);
// A date written as text in the short date format of the Access imports.
std::string shortDateText(QDate date);

}  // namespace harvel
