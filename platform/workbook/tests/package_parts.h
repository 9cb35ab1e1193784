// Tests: the parts of a workbook package as bytes, and what an extension changed of them.
#pragma once

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform::workbook::testing {

// The committed workbook of a practice: dates, booleans, merged cells, a chart, a comment,
// fills, number formats, a validation, frozen panes, a hidden sheet, a defined name, and a
// formatted sheet "Patient" (make_practice_workbook.py).
inline std::filesystem::path practiceWorkbook() {
  return std::filesystem::path(OPENPYXL_DUMP).parent_path() / "practice_workbook.xlsx";
}

// The committed workbook of the exports' shape (values and widths in "Patient" and
// "Calculs") beside a practice sheet "Suivi", opened and saved again by LibreOffice Calc
// (make_libreoffice_workbook.py).
inline std::filesystem::path libreOfficeWorkbook() {
  return std::filesystem::path(OPENPYXL_DUMP).parent_path() / "libreoffice_workbook.xlsx";
}

// Replaces one part of a package by `bytes`; false when the package does not take it.
inline bool replacePart(const std::filesystem::path& file, const std::string& name,
                        const std::string& bytes) {
  int code = 0;
  zip_t* zip = zip_open(file.c_str(), 0, &code);
  if (!zip) return false;
  zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
  const zip_int64_t index = zip_name_locate(zip, name.c_str(), 0);
  const bool ok = index >= 0 ? zip_file_replace(zip, static_cast<zip_uint64_t>(index), data, 0) == 0
                             : zip_file_add(zip, name.c_str(), data, 0) >= 0;
  return zip_close(zip) == 0 && ok;
}

// Part name -> its bytes, inflated.
inline std::map<std::string, std::string> packageParts(const std::filesystem::path& file) {
  std::map<std::string, std::string> parts;
  int code = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &code);
  if (!zip) return parts;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
    std::string bytes(stat.size, '\0');
    zip_file_t* part = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    if (part) {
      bytes.resize(
          static_cast<size_t>(std::max<zip_int64_t>(0, zip_fread(part, bytes.data(), stat.size))));
      zip_fclose(part);
    }
    parts[stat.name] = bytes;
  }
  zip_discard(zip);
  return parts;
}

// The parts of `before` that `after` holds otherwise or lacks, and the parts it adds.
struct PartChanges {
  std::vector<std::string> changed;
  std::vector<std::string> added;
};

inline PartChanges partChanges(const std::map<std::string, std::string>& before,
                               const std::map<std::string, std::string>& after) {
  PartChanges changes;
  for (const auto& [name, bytes] : before) {
    auto now = after.find(name);
    if (now == after.end() || now->second != bytes) changes.changed.push_back(name);
  }
  for (const auto& [name, bytes] : after)
    if (!before.contains(name)) changes.added.push_back(name);
  return changes;
}

}  // namespace platform::workbook::testing
