// The text forms of the settings that are not plain integers: decimal numbers
// written with a point whatever the locale (or the system's separator for the log), and
// dates in the system's short format.
#pragma once

#include <QDate>
#include <string>

namespace vardbox {

// Reads a decimal number whose only separator is '.'; false when the whole text
// (blanks around it aside) is not a finite number.
bool ParseDecimal(const std::string& text, double* value);
// The shortest text that reads back as `value`, with '.' as separator.
std::string ShortestDecimal(double value);
// The shortest text that reads back as the same single, with the system's decimal
// separator: the numbers of the library's log and traces.
std::string SystemDecimal(float value);

// Dates in the system's short date format.
std::string ShortDateText(QDate date);
// Invalid when the text is not a date in that format.
QDate ParseShortDate(const std::string& text);

}  // namespace vardbox
