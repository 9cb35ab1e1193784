// Databases of this system as a merge reads them, written by the tests through the
// Paradox writer with the tables of a schema level: the same rows make a level-1 source
// (dates named DATE, users in "User.db", no later columns) and a level-310 one.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "maintenance/import/tests/earlier_source.h"
#include "maintenance/schema/schema.h"

namespace harvel::testing {

struct MergeSource {
  int level = schema::kCurrentLevel;
  // Rows by the current table name ("Users" whatever the level); a field not given is
  // empty, a field the level lacks is dropped.
  std::map<std::string, std::vector<SourceRow>> rows;
  // Tables not written (the optional ones of the merge).
  std::set<std::string> absent;
  // Tables written with their columns after the key in reverse order.
  std::set<std::string> reversed;
};

// The fifteen tables a merge reads.
inline const std::vector<std::string>& mergeTables() {
  static const std::vector<std::string> names = {"Patient", "Examen", "Mesure", "Data", "Posturo",
                                                 "Norme",   "Bilan",  "Docs",   "Jeu",  "Type",
                                                 "Users",   "Prof",   "Pres",   "Path", "Clefs"};
  return names;
}

inline bool writeMergeSource(const std::filesystem::path& folder, const MergeSource& source,
                             std::string* error) {
  using platform::db::FieldType;
  std::filesystem::create_directories(folder);
  for (platform::db::TableDef def : schema::tablesAtLevel(source.level)) {
    const std::string current = def.name == "User" ? "Users" : def.name;
    if (std::find(mergeTables().begin(), mergeTables().end(), current) == mergeTables().end() ||
        source.absent.count(current))
      continue;
    if (source.reversed.count(current)) std::reverse(def.fields.begin() + 1, def.fields.end());
    def.indexes.clear();
    def.primaryKey.clear();
    // The writer keys every table on a first counter field (Clefs has none of its own).
    if (def.fields.front().type != FieldType::AutoInc)
      def.fields.insert(def.fields.begin(), {"ID", FieldType::AutoInc, 0});
    const auto given = source.rows.find(current);
    std::vector<platform::paradox::Row> rows;
    int key = 0;
    if (given != source.rows.end()) {
      for (const SourceRow& r : given->second) {
        platform::paradox::Row row;
        for (const auto& field : def.fields) {
          auto v = r.find(field.name);
          // The dates of before level 200 are given under their later names.
          if (v == r.end() && field.name == "DATE") {
            v = r.find(current == "Patient" ? "DATE_PAT" : "DATE_EXA");
          }
          row.push_back(v != r.end() ? v->second : platform::db::Value());
        }
        if (def.fields[0].type == FieldType::AutoInc) {
          if (row[0].isNull()) row[0] = platform::db::Value(key + 1);
          key = row[0].asInt();
        }
        rows.push_back(std::move(row));
      }
    }
    if (!platform::paradox::writeTable(folder, def, rows, error)) return false;
  }
  return true;
}

}  // namespace harvel::testing
