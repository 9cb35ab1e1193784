// Paradox tables (.DB with its primary index .PX and memo/blob file .MB), as the patient
// exchange files and the imports of other products carry them. Texts are UTF-8 here and
// code page 1252 in the files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace platform::paradox {

using Row = std::vector<platform::db::Value>;

struct Table {
  platform::db::TableDef def;  // fields as the file declares them
  std::vector<Row> rows;

  // Position of a field, without regard to case; -1 when the file has no such field.
  int fieldIndex(const std::string& name) const;
  bool hasField(const std::string& name) const { return fieldIndex(name) >= 0; }
  // The value of a field of a row; null when the file has no such field.
  platform::db::Value value(const Row& row, const std::string& name) const;
};

// Writes `def.name`.DB, .PX and .MB into `folder`, replacing files of those names. The
// first field must be the AutoInc key; rows carry their own key values, in order.
// A Memo's width is the part of its text held in the record (0: 10 bytes).
bool writeTable(const std::filesystem::path& folder, const platform::db::TableDef& def,
                const std::vector<Row>& rows, std::string* error);

// Reads a .DB file with its memo/blob file (found beside it whatever its case).
std::optional<Table> readTable(const std::filesystem::path& dbFile, std::string* error);

}  // namespace platform::paradox
