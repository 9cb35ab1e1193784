// What the table cursor's own files share, inside the database layer only: a piece of
// SQL with the values of its placeholders, the few helpers that build one, and the
// cursor's private part (how the set is narrowed and read, and what is kept of it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/backend.h"
#include "platform/db/set_cache.h"
#include "platform/db/table.h"

namespace platform::db {

namespace detail {

// A piece of SQL and the values of its placeholders, in order.
struct Sql {
  std::string text;
  std::vector<Value> params;
  void add(const std::string& s) { text += s; }
  void bind(const Value& v) {
    text += "?";
    params.push_back(v);
  }
};

inline Status notOpen() {
  return {ErrorCode::NotOpen, "the table is not open"};
}

// "a" COLLATE vard_ci, or "a" alone.
inline std::string operand(const std::string& column, bool ci) {
  return ci ? column + " COLLATE " + kCiCollation : column;
}

// The columns of a row found by a search: its key, then every field.
inline std::vector<std::string> concat(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace detail

using detail::Sql;

struct Table::Impl {
  std::string table;  // quoted
  RowIdentity identity;
  std::vector<Value> currentId;  // identity of the current record; empty when none
  std::vector<Condition> filter;
  bool hasRange = false;
  std::vector<Value> rangeStart, rangeEnd;
  std::vector<std::string> masterFields, detailFields;
  // The master's link values the rows held were read with (see linkValues); none while
  // closed.
  std::optional<std::vector<Value>> readLink;
  // The count, the places and the grids' pages, kept between reads of the set.
  SetCache kept;

  // SELECT <columns> FROM the table WHERE <the set's conditions>: filter, range and
  // master link. Fails when the link names a field the table lacks.
  static Status selectFromSet(const Table& t, const std::vector<std::string>& columns, Sql& sql);
  // A detail whose master is on no record (closed or empty): its set is empty.
  static bool masterOnNoRecord(const Table& t);
  // The master's values of the link fields, which with the filter and range define the
  // set; empty without a master, or with one on no record.
  static std::vector<Value> linkValues(const Table& t);
  // The set's order, or its reverse (for the pages before a row).
  static std::string orderBy(const Table& t, bool reverse = false);
  // Adds the lexicographic bound of the index fields (>= values when lower, else <=),
  // the values taken as the fields they stand for; fails on a value a field cannot hold.
  static Status addIndexBound(const Table& t, Sql& sql, const std::vector<Value>& values,
                              bool lower);
  // A row's key: its index fields as stored, then its identity.
  static std::vector<std::string> keyColumns(const Table& t);
  static std::vector<std::string> fieldColumns(const Table& t);
  // The rows after (or before) `key` in the set's order, as conditions each of which an
  // index answers by a range, in the order of the rows they hold: empty index fields
  // come first and take an arm of their own.
  static std::vector<Sql> keyBound(const Table& t, const std::vector<Value>& key, bool after,
                                   bool inclusive);
  // Up to `limit` keys of the set after (or before, nearest first) `anchor`; from the
  // set's first (or last) row when there is none.
  static Status fetchKeys(const Table& t, const std::vector<Value>* anchor, bool after,
                          bool inclusive, int limit, KeyList* out);
  // The rows of the set before `key`.
  static Status countBefore(const Table& t, const std::vector<Value>& key, int* count);
  // The statement and order that define the set.
  static bool setStatement(const Table& t, Sql* sql);
  // Runs a write, inside a savepoint when a transaction is open, so that a refused
  // row leaves the caller's transaction usable.
  template <class F>
  static Status write(Table& t, F&& f);
};

}  // namespace platform::db
