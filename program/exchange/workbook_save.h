// The end every spreadsheet export shares: the workbook saved, a workbook the user chose
// extended in place of being rewritten, then opened by the desktop.
#pragma once

#include <filesystem>
#include <string>

#include "platform/workbook/workbook.h"

namespace vard99 {

// Saves `workbook` into `target` and opens it. `opened` is the file it was read from
// (empty for a new workbook): that file is extended, its own parts kept as they are. One
// that cannot be extended so is left untouched and the export goes to a new file beside
// `target`, which the message names. Every failure is said to the user under `caption`.
// The file written, or empty when none was.
std::filesystem::path SaveExportWorkbook(const platform::workbook::Workbook& workbook,
                                         const std::filesystem::path& opened,
                                         const std::filesystem::path& target,
                                         const std::string& caption);

}  // namespace vard99
