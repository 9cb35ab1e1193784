// Helpers of the wizards on both sides: a live table opened for appends, and the values
// and order of source rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "maintenance/import/import_source.h"

namespace platform::db {
class Database;
class Table;
}  // namespace platform::db

namespace harvel {

// A live table the import writes. One that does not open refuses every append, and the
// run reports each refused row with the reason.
std::unique_ptr<platform::db::Table> openLive(platform::db::Database& db, const char* name,
                                              const char* index = "");

// A field of a source row as text ("" when empty or absent).
std::string textOf(const SourceTable& table, int row, const char* field);

// The rows of a source table in the order of an integer field (a key or a link), ties in
// source order.
std::vector<int> rowsOrderedBy(const SourceTable& table, const char* field);

}  // namespace harvel
