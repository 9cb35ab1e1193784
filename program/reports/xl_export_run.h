// The run every spreadsheet export shares: the workbook opened from a file the user
// chooses or made new, its sheets written, then saved and handed over.
#pragma once

#include <functional>
#include <string>

#include "platform/workbook/workbook.h"

namespace vard99 {

struct Configuration;

// `write` fills the workbook (an opened one with `existing`) and answers false, with the
// reason, at its first failure; the sheets written so far are still handed over. False
// when the user cancelled or the file could not be read.
bool RunWorkbookExport(
    const Configuration& config, bool existing,
    const std::function<bool(platform::workbook::Workbook&, std::string*)>& write);

}  // namespace vard99
