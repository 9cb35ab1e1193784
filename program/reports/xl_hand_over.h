// The end of a spreadsheet export: the workbook saved where the user says, then opened in
// the desktop's spreadsheet program (the user saves further changes there).
#pragma once

#include <filesystem>
#include <string>

#include "platform/workbook/workbook.h"

namespace vard99 {

// Asks where to save (the opened file proposed when there is one, after a warning that
// its formats, charts and pictures are not kept when saved over), writes a temporary file
// beside it and renames it into place, then opens it; its path is shown when nothing can
// open it. False when the user cancels or the file cannot be written (said to the user).
bool HandOverWorkbook(const platform::workbook::Workbook& workbook,
                      const std::filesystem::path& openedFile,
                      const std::filesystem::path& folder);

}  // namespace vard99
