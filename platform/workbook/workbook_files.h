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
bool writeWorkbook(const std::filesystem::path& file, const Workbook& workbook, std::string* error);

// What became of an extension: written into the target; refused, since the workbook
// holds what could not be kept (nothing written); or failed while writing (the target
// left as it was).
enum class Extension { Written, Refused, Failed };

// Writes into `target` the workbook file `source` extended by `edited`, a workbook read
// from it (readWorkbook) and then added to: its sheets past those of the file are added
// after them as new parts, with their entries in the workbook, its relationships and the
// content types; a sheet of the file whose cells `edited` changed is written anew in its
// part, which is refused unless that sheet holds nothing but values and column widths.
// Every other part of the package is kept byte for byte. The new sheets hold no formats
// of their own: their cells take the workbook's default style, as a sheet added in a
// spreadsheet program does. `target` may be `source`.
Extension extendWorkbook(const std::filesystem::path& source, const Workbook& edited,
                         const std::filesystem::path& target, std::string* error);

}  // namespace platform::workbook
