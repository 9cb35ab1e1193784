// Access sources for the tests, built in memory: tables of named columns, in the order a
// file's catalogue would list them, handed to a wizard in place of the file it opens.
#pragma once

#include <algorithm>
#include <functional>

#include "maintenance/import/access_wizard.h"

namespace harvel::testing {

using platform::db::Value;
using Cells = std::vector<std::pair<std::string, Value>>;

// A table whose columns are those its rows name, in first-seen order.
inline RowsTable& addTable(RowsSource& source, const std::string& name,
                           const std::vector<Cells>& rows, std::vector<std::string> columns = {}) {
  for (const Cells& row : rows)
    for (const auto& [column, value] : row)
      if (std::find(columns.begin(), columns.end(), column) == columns.end())
        columns.push_back(column);
  RowsTable& table = source.addTable(name, columns);
  for (const Cells& row : rows) {
    std::vector<Value> values(columns.size());
    for (const auto& [column, value] : row)
      values[static_cast<size_t>(std::find(columns.begin(), columns.end(), column) -
                                 columns.begin())] = value;
    table.addRow(std::move(values));
  }
  return table;
}

// A reader that builds a fresh source at each opening with `fill`.
inline AccessReader readerOf(std::function<void(RowsSource&)> fill) {
  return [fill](const std::filesystem::path&, std::string*) {
    auto source = std::make_unique<RowsSource>();
    fill(*source);
    return source;
  };
}

}  // namespace harvel::testing
