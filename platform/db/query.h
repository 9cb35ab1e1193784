// A statement of the program's own text whose rows are read like a cursor's: the
// callers set the text and its bound values, open it, walk the rows, and close it.
// Every value is a `?` placeholder bound from the parameters, never spliced in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/status.h"
#include "platform/db/value.h"

namespace platform::db {

class Query {
 public:
  explicit Query(Database& db) : db_(db) {}

  // Replacing the text closes the query and forgets the parameters.
  void setSql(std::string sql);
  const std::string& sql() const { return sql_; }
  void setParams(std::vector<Value> params) { params_ = std::move(params); }

  // Runs the statement and stands on its first row.
  Status open();
  void close();
  bool isOpen() const { return open_; }

  void first() { pos_ = 0; }
  void next() {
    if (pos_ < recordCount()) ++pos_;
  }
  bool eof() const { return pos_ >= recordCount(); }
  int recordCount() const { return static_cast<int>(rows_.rows.size()); }
  // A column of the current row, by name (without regard to case) or position;
  // null past the end or for an unknown column.
  Value value(std::string_view column) const;
  Value value(int column) const;
  const std::vector<std::string>& columns() const { return rows_.columns; }

 private:
  Database& db_;
  std::string sql_;
  std::vector<Value> params_;
  ResultSet rows_;
  int pos_ = 0;
  bool open_ = false;
};

}  // namespace platform::db
