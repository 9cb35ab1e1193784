// Sheets written into a new .xlsx file through libxlsxwriter, for the whole workbook and
// for the sheets an extension adds to a user's workbook.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/workbook/workbook.h"

namespace platform::workbook {

// Writes the sheets, in order, into a new `file`. With `inlineTexts` every text is held
// in its cell instead of the workbook's shared strings, so that a sheet part stands alone.
bool writeSheets(const std::filesystem::path& file, const std::vector<const Sheet*>& sheets,
                 bool inlineTexts, std::string* error);

}  // namespace platform::workbook
