/*
 * Opens live tables and reads source rows as text or in key order, through the SourceTable
 * interface so that the kind of source does not matter.
 */
#include "maintenance/import/live_table.h"

#include <algorithm>
#include <numeric>

#include "platform/db/table.h"

namespace harvel {

std::unique_ptr<platform::db::Table> openLive(platform::db::Database& db, const char* name,
                                              const char* index) {
  auto table = std::make_unique<platform::db::Table>(db);
  (void)table->open(name, index);  // a refusal shows on each append
  return table;
}

std::string textOf(const SourceTable& table, int row, const char* field) {
  return table.value(row, field).asString();
}

std::vector<int> rowsOrderedBy(const SourceTable& table, const char* field) {
  std::vector<int> order(static_cast<size_t>(table.rowCount()));
  std::iota(order.begin(), order.end(), 0);
  // Positions are sorted, the table stays as it is: keys 5, 2, 5 in rows 0, 1, 2 give 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return table.value(a, field).asInt64() < table.value(b, field).asInt64();
  });
  return order;
}

}  // namespace harvel
