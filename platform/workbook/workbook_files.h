// .xlsx files in and out of a Workbook.
#pragma once

#include <filesystem>
#include <string>

#include "platform/workbook/workbook.h"

namespace platform::workbook {

// Reads the sheets, their cells (shared and inline texts, numbers, booleans as numbers,
// formulas with their last values) and column widths. False, with the reason, for a file
// that is missing or is no .xlsx workbook.
bool readWorkbook(const std::filesystem::path& file, Workbook* workbook, std::string* error);

// Writes the whole workbook into `file`, replacing it. A workbook without sheets gets
// one empty sheet, since a workbook file cannot hold none.
bool writeWorkbook(const std::filesystem::path& file, const Workbook& workbook,
                   std::string* error);

}  // namespace platform::workbook
