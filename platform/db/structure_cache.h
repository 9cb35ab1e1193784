// The tables' structure as the catalogue last told it, kept for one connection: the
// cursors open tables far more often than anything changes them, and each description
// costs several catalogue queries (three round trips on the server). The connection
// forgets it on every change of structure made through it and, where the engine counts
// the changes of every connection (SQLite's schema counter), whenever that count moves.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/table_def.h"

namespace platform::db {

class StructureCache {
 public:
  // Forgets everything read under another count of changes than `stamp`.
  void checkStamp(std::optional<int64_t> stamp);
  void forget();

  // nullptr when not kept.
  const std::vector<std::string>* tableNames() const;
  void keepTableNames(std::vector<std::string> names);
  const TableDef* table(const std::string& name) const;
  void keepTable(const TableDef& def);

 private:
  std::optional<int64_t> stamp_;
  std::optional<std::vector<std::string>> names_;
  std::map<std::string, TableDef> tables_;
};

}  // namespace platform::db
