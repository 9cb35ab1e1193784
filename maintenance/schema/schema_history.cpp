// The tables as they stood at an older schema level: what each upgrade level added,
// renamed or indexed, taken back off the current tables.
#include <algorithm>

#include "maintenance/schema/schema.h"

namespace schema {

using platform::db::FieldDef;
using platform::db::IndexDef;
using platform::db::TableDef;

namespace {

// An entry holds from `level` on: a table gets the column back off only when the asked level is
// strictly lower, so level 200 still has the columns listed at 200.
struct AddedColumn {
  const char* table;
  const char* field;
  int level;
};
// Tables stand here under their current names, so PASS_WD is listed for Users although that table
// is called User below level 200. A field name that does not match tables.cpp exactly removes
// nothing.
constexpr AddedColumn kAddedColumns[] = {
    {"Patient", "CLASSE", 100},     {"Examen", "CLASSE", 100},
    {"Clefs", "Logo", 200},         {"Clefs", "Mail", 200},
    {"Clefs", "Web", 200},          {"Data", "Zipped", 200},
    {"Mesure", "VIDEO_LEFT", 200},  {"Mesure", "VIDEO_RIGHT", 200},
    {"Posturo", "Taille", 200},     {"Posturo", "FK_Norm", 200},
    {"Type", "FK_NORM_1", 200},     {"Type", "FK_NORM_2", 200},
    {"Type", "FK_NORM_3", 200},     {"Type", "FK_NORM_4", 200},
    {"Users", "PASS_WD", 200},      {"Posturo", "FK_STIMU", 210},
    {"Users", "EXPIRE_DATE", 230},  {"Type", "PRESSIONS", 240},
    {"Patient", "LIMIT_H", 250},    {"Patient", "LIMIT_B", 250},
    {"Patient", "LIMIT_G", 250},    {"Patient", "LIMIT_D", 250},
    {"Mesure", "POST_SEQ", 250},    {"Docs", "FK_EXA", 290},
    {"Docs", "FK_MES", 300},        {"Patient", "MOBILE", 300},
    {"Patient", "MAIL", 300},
};

struct AddedIndex {
  const char* table;
  const char* index;
  int level;
};
constexpr AddedIndex kAddedIndexes[] = {
    {"Jeu", "IDJeu", 210}, {"Jeu", "IDNiveau", 210}, {"Docs", "Examen", 290}};

struct RenamedColumn {
  const char* table;
  const char* before;
  const char* after;
  int level;
};
constexpr RenamedColumn kRenamedColumns[] = {{"Patient", "DATE", "DATE_PAT", 200},
                                             {"Examen", "DATE", "DATE_EXA", 200}};

// The users' table had a singular name before this level.
constexpr int kUsersRenamedAt = 200;

template <class Range>
bool contains(const Range& names, const std::string& name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Takes its own copy of a current definition and undoes each change newer than `level`. At level
// 240, Patient loses the four LIMIT_ columns, MOBILE and MAIL, but keeps CLASSE and DATE_PAT.
TableDef tableAtLevel(TableDef t, int level) {
  const std::string current = t.name;
  for (const auto& c : kAddedColumns)
    if (current == c.table && level < c.level)
      std::erase_if(t.fields, [&](const FieldDef& f) { return f.name == c.field; });
  // The Docs index Examen carries the same level as its column FK_EXA, 290, so no index is left
  // over a column that is gone.
  for (const auto& ix : kAddedIndexes)
    if (current == ix.table && level < ix.level)
      std::erase_if(t.indexes, [&](const IndexDef& i) { return i.name == ix.index; });
  for (const auto& r : kRenamedColumns) {
    if (current != r.table || level >= r.level) continue;
    for (auto& f : t.fields)
      if (f.name == r.after) f.name = r.before;
    // Indexes refer to columns by name and must follow the rename: below 200, IDDate of Examen
    // covers FK_PAT and DATE.
    for (auto& ix : t.indexes)
      std::replace(ix.fields.begin(), ix.fields.end(), std::string(r.after), std::string(r.before));
  }
  if (current == "Users") {
    if (level < kUsersRenamedAt) t.name = "User";
    // Below 200 the column has already been removed above, so the loop finds nothing to narrow.
    if (level < kCurrentLevel)
      for (auto& f : t.fields)
        if (f.name == "PASS_WD") f.width = kOldPassWdWidth;
  }
  return t;
}

}  // namespace

// Only columns, indexes, names and the PASS_WD width go back. Every current table is returned
// whatever the level, in the order of tables().
std::vector<TableDef> tablesAtLevel(int level) {
  std::vector<TableDef> all;
  for (const TableDef& t : tables()) all.push_back(tableAtLevel(t, level));
  return all;
}

// Table names expected in the Version table at that level, spelled as they were then, so User
// below 200. Version has no row for itself.
std::vector<std::string> versionRowsAtLevel(int level) {
  std::vector<std::string> rows;
  for (const TableDef& t : tablesAtLevel(level)) {
    if (t.name == "Version") continue;
    if (level < 200 && contains(kVersionRowsOf200, t.name)) continue;
    if (level < 280 && contains(kVersionRowsOf280, t.name)) continue;
    rows.push_back(t.name);
  }
  return rows;
}

}  // namespace schema
