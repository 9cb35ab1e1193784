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
// content types; in a sheet of the file whose cells `edited` changed, the cells and column
// widths are written anew and the rest of its part (views, page settings, merged cells,
// objects) kept. That is refused, with the reason in French, when its cells or columns
// hold what the workbook model does not keep (formats, dates, booleans, hidden or grouped
// rows...); attributes at their default values, as LibreOffice writes them, are no loss.
// Every other part of the package is kept byte for byte. The new sheets hold no formats
// of their own: their cells take the workbook's default style, as a sheet added in a
// spreadsheet program does. `target` may be `source`; a link is followed and the file it
// names written. Working files are unique in that file's folder and removed.
Extension extendWorkbook(const std::filesystem::path& source, const Workbook& edited,
                         const std::filesystem::path& target, std::string* error);

// The sheets of `edited` that an export added to `original` (the workbook it was read as)
// or wrote into, alone: what a file of its own takes when the workbook cannot be extended.
Workbook exportedSheets(const Workbook& original, const Workbook& edited);

}  // namespace platform::workbook
