/*
 * Runs a statement and holds its whole result in memory, so walking the rows only moves a
 * position. Closing drops the rows but keeps text and parameters, which allows reopening.
 */
#include "platform/db/query.h"

#include "platform/text.h"

namespace platform::db {

void Query::setSql(std::string sql) {
  close();
  sql_ = std::move(sql);
  params_.clear();
}

Status Query::open() {
  close();
  const Status s = db_.query(sql_, params_, &rows_);
  if (!s) {
    rows_ = {};
    return s;
  }
  open_ = true;
  return s;
}

void Query::close() {
  rows_ = {};
  pos_ = 0;
  open_ = false;
}

Value Query::value(int column) const {
  // A closed query has no rows, so it counts as being at the end and gives null.
  if (eof() || column < 0 || column >= static_cast<int>(rows_.columns.size())) return {};
  const auto& row = rows_.rows[static_cast<size_t>(pos_)];
  return static_cast<size_t>(column) < row.size() ? row[static_cast<size_t>(column)] : Value();
}

Value Query::value(std::string_view column) const {
  // If two columns share a name, the first one wins.
  for (size_t i = 0; i < rows_.columns.size(); ++i)
    if (equalsNoCase(rows_.columns[i], std::string(column))) return value(static_cast<int>(i));
  return {};
}

}  // namespace platform::db
