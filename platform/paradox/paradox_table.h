// Paradox tables (.DB with its primary index .PX and memo/blob file .MB), as the patient
// exchange files and the imports of other products carry them. Texts are UTF-8 here and
// in the table's own code page in the files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/table_def.h"
#include "platform/db/value.h"
#include "platform/paradox/code_page.h"

namespace platform::paradox {

using Row = std::vector<platform::db::Value>;

struct Table {
  platform::db::TableDef def;  // fields as the file declares them
  std::vector<Row> rows;
  int codePage = kDefaultCodePage;  // the one the file declares, its texts converted from it

  // Position of a field, without regard to case; -1 when the file has no such field.
  int fieldIndex(const std::string& name) const;
  bool hasField(const std::string& name) const { return fieldIndex(name) >= 0; }
  // The value of a field of a row; null when the file has no such field (older files of
  // a product lack the fields added later).
  platform::db::Value value(const Row& row, const std::string& name) const;
};

// How a table is written beyond its fields: the tables of other products that tests
// build declare another code page and types our schema does not use.
struct WriteOptions {
  int codePage = kDefaultCodePage;
  std::vector<std::string> timestamps;  // Date fields written as Paradox timestamps
  std::vector<std::string> graphics;    // Blob fields written as Paradox graphics
};

// Writes `def.name`.DB, .PX and .MB into `folder`, replacing files of those names. The
// first field must be the AutoInc key; rows carry their own key values, in order.
// A Memo's width is the part of its text held in the record (0: 10 bytes).
bool writeTable(const std::filesystem::path& folder, const platform::db::TableDef& def,
                const std::vector<Row>& rows, std::string* error, const WriteOptions& options = {});

// Reads a .DB file with its memo/blob file (found beside it whatever its case). A
// timestamp reads as its date; graphics and OLE fields as blobs.
std::optional<Table> readTable(const std::filesystem::path& dbFile, std::string* error);

// The table file <name>.DB of a folder of tables, whatever the case of either.
std::optional<std::filesystem::path> tableFile(const std::filesystem::path& folder,
                                               const std::string& name);
// Reads the table `name` of a folder; a missing file is refused with its name.
std::optional<Table> readTableOf(const std::filesystem::path& folder, const std::string& name,
                                 std::string* error);

}  // namespace platform::paradox
