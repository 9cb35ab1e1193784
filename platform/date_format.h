// Dates as text in a short date format written with the letters d, m and y in any case
// ("dd/mm/yyyy", "M/d/yy"): one or two letters for a day or month (two keep a leading
// zero), two or four for a year.
#pragma once

#include <QDate>
#include <string>

namespace platform {

std::string formatDate(const QDate& date, const std::string& format);

// The system's own short date format in these letters, the one the maintenance logs'
// stamped lines use; nothing in the programs changes it.
std::string systemShortDateFormat();

}  // namespace platform
