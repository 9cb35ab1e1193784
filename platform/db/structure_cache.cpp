/*
 * Holds table names and descriptions until the stamp changes or forget() is called, which also
 * ends the pointers handed out.
 */
#include "platform/db/structure_cache.h"

namespace platform::db {

void StructureCache::checkStamp(std::optional<int64_t> stamp) {
  // Two absent stamps are equal, so without a count nothing is forgotten here.
  if (stamp != stamp_) forget();
  stamp_ = stamp;
}

void StructureCache::forget() {
  names_.reset();
  tables_.clear();
}

const std::vector<std::string>* StructureCache::tableNames() const {
  return names_ ? &*names_ : nullptr;
}

void StructureCache::keepTableNames(std::vector<std::string> names) {
  names_ = std::move(names);
}

const TableDef* StructureCache::table(const std::string& name) const {
  const auto it = tables_.find(name);
  return it == tables_.end() ? nullptr : &it->second;
}

void StructureCache::keepTable(const TableDef& def) {
  tables_[def.name] = def;
}

}  // namespace platform::db
