// Short spellings of field and index definitions for the schema tables.
#pragma once

#include <string>
#include <vector>

#include "platform/db/table_def.h"

namespace schema::build {

using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::IndexDef;

// The last value is the width. Only alpha takes one from its caller; the other kinds pass 0.
inline FieldDef autoInc(std::string n) {
  return {std::move(n), FieldType::AutoInc, 0};
}
inline FieldDef longInt(std::string n) {
  return {std::move(n), FieldType::Long, 0};
}
inline FieldDef shortInt(std::string n) {
  return {std::move(n), FieldType::Short, 0};
}
inline FieldDef number(std::string n) {
  return {std::move(n), FieldType::Number, 0};
}
// The width is passed on unchecked, so the caller answers for a sensible one.
inline FieldDef alpha(std::string n, int width) {
  return {std::move(n), FieldType::Alpha, width};
}
inline FieldDef memo(std::string n) {
  return {std::move(n), FieldType::Memo, 0};
}
inline FieldDef blob(std::string n) {
  return {std::move(n), FieldType::Blob, 0};
}
inline FieldDef logical(std::string n) {
  return {std::move(n), FieldType::Logical, 0};
}
inline FieldDef date(std::string n) {
  return {std::move(n), FieldType::Date, 0};
}
inline FieldDef time(std::string n) {
  return {std::move(n), FieldType::Time, 0};
}

// Several fields of one kind: alphas("PIED_G", "PIED_D", 20).
inline void addAlphas(std::vector<FieldDef>& to, std::initializer_list<const char*> names,
                      int width) {
  // Appends after the fields already in the list, in the order of the names, so the place of the
  // call among the others decides the column order. All the names share one width.
  for (const char* n : names) to.push_back(alpha(n, width));
}
inline void addLongs(std::vector<FieldDef>& to, std::initializer_list<const char*> names) {
  for (const char* n : names) to.push_back(longInt(n));
}
inline void addLogicals(std::vector<FieldDef>& to, std::initializer_list<const char*> names) {
  for (const char* n : names) to.push_back(logical(n));
}

// The two flags are uniqueness, then blindness to case: index sets neither, uniqueNoCase both, and
// noCase only the second.
inline IndexDef index(std::string name, std::vector<std::string> fields) {
  return {std::move(name), std::move(fields), false, false};
}
// Unique and blind to letter case and accents.
inline IndexDef uniqueNoCase(std::string name, std::vector<std::string> fields) {
  return {std::move(name), std::move(fields), true, true};
}
// Not unique, so rows whose values differ only in case, such as "Martin" and "MARTIN", can stand
// side by side; uniqueNoCase would refuse the second.
inline IndexDef noCase(std::string name, std::vector<std::string> fields) {
  return {std::move(name), std::move(fields), false, true};
}

}  // namespace schema::build
