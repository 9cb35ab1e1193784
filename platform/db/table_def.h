// Table definitions in the terms of the old desktop tables: field types and
// widths, the primary key and named indexes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

enum class FieldType {
  AutoInc,  // 32-bit, assigned by the database on insert; always the primary key
  Long,     // 32-bit integer
  Short,    // 16-bit integer
  Number,   // 64-bit floating point
  Alpha,    // text of at most `width` characters; longer texts are cut on write
  Memo,     // text of any length
  Blob,     // bytes of any length
  Logical,
  Date,
  Time,
};

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Long;
  int width = 0;  // Alpha: characters (0 means 20); ignored for other types
};

struct IndexDef {
  std::string name;  // the name the programs open the table on; spaces allowed
  std::vector<std::string> fields;
  bool unique = false;
  bool caseInsensitive = false;  // letter case and accents ignored on text fields
};

struct TableDef {
  std::string name;
  std::vector<FieldDef> fields;         // in column order
  std::vector<std::string> primaryKey;  // empty: the AutoInc field when there is one
  std::vector<IndexDef> indexes;

  const FieldDef* field(std::string_view fieldName) const;  // exact name; nullptr if absent
};

// Alpha width used when none is given.
inline constexpr int kDefaultAlphaWidth = 20;

// True for names the layer accepts for tables, fields and indexes: a letter or '_'
// first, then letters, digits, '_' or single inner spaces; at most 63 bytes.
bool isIdentifier(std::string_view name);

}  // namespace platform::db
