// An Access file (.mdb, Jet) read whole, read only, into a source held in memory: its
// user tables in the file's catalogue order, texts as UTF-8, dates and times as
// "yyyy-MM-dd HH:mm:ss".
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "maintenance/import/rows_source.h"

namespace harvel {

// nullptr with the reason when the file cannot be read as an Access file.
std::unique_ptr<RowsSource> readAccessFile(const std::filesystem::path& file, std::string* error);

}  // namespace harvel
