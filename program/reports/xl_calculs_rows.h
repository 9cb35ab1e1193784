// The rows of the spreadsheet export's calculations sheet: one title column, and one
// value column per exported measurement, as texts a sheet converts on paste.
#pragma once

#include <string>
#include <vector>

#include "shell/measure_kind.h"

namespace vard99 {

struct TMesureSlot;
struct UnitLabels;

// The titles: the footprint rows, then the posture rows for a current kind P or the
// coupled rows for a current kind C.
std::vector<std::string> CalculsTitles(MeasureKind currentKind, const UnitLabels& units);

// One measurement's column: the footprint results of its image shown, split at `ratio`,
// then its posture or coupled rows by its own kind (values only when its kind is the
// current kind's). An image the library cannot measure leaves its footprint rows empty.
std::vector<std::string> CalculsValues(const TMesureSlot& slot, MeasureKind currentKind,
                                       float ratio);

// Rows joined with carriage returns, as a paste takes them.
std::string JoinRows(const std::vector<std::string>& rows);

}  // namespace vard99
