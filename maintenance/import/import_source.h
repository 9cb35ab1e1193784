// What an import reads: a source database of another product, table by table, rows by
// position and fields by name. The Paradox folders and the Access files each give one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/value.h"

namespace harvel {

class SourceTable {
 public:
  virtual ~SourceTable() = default;
  virtual int rowCount() const = 0;
  virtual bool hasField(const std::string& name) const = 0;
  // A field of a row, by name without regard to case; null when the source has no such
  // field (older sources lack the fields added later).
  virtual platform::db::Value value(int row, const std::string& field) const = 0;
  // The rows whose `field` equals `key`, in source order: a detail of a master row.
  virtual const std::vector<size_t>& rowsWhere(const std::string& field, int64_t key) = 0;
};

class ImportSource {
 public:
  virtual ~ImportSource() = default;
  // The table `name`, read once; nullptr with the reason when it cannot be read.
  virtual SourceTable* table(const std::string& name, std::string* error) = 0;
  // Whether the source has the table `name` (any case), for the optional ones.
  virtual bool holds(const std::string& name) = 0;
};

}  // namespace harvel
