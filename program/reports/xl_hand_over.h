// The end of a spreadsheet export: the workbook saved where the user says, then opened in
// the desktop's spreadsheet program (the user saves further changes there).
#pragma once

#include <filesystem>
#include <string>

#include "platform/workbook/workbook.h"

namespace vard99 {

// Asks where to save (the opened file proposed when there is one), saves there, the
// opened workbook extended rather than rewritten (SaveExportWorkbook), then opens it.
// False when the user cancels or nothing could be written (said to the user).
bool HandOverWorkbook(const platform::workbook::Workbook& workbook,
                      const std::filesystem::path& openedFile, const std::filesystem::path& folder);

}  // namespace vard99
