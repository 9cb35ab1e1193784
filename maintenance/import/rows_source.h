// A source held in memory: tables of named columns and rows of values, in the order the
// source file lists them. The Access files are read into one whole.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/import/import_source.h"

namespace harvel {

class RowsTable : public SourceTable {
 public:
  RowsTable(std::string name, std::vector<std::string> columns);

  const std::string& name() const { return name_; }
  void addRow(std::vector<platform::db::Value> row);

  int rowCount() const override { return static_cast<int>(rows_.size()); }
  bool hasField(const std::string& name) const override;
  platform::db::Value value(int row, const std::string& field) const override;
  const std::vector<size_t>& rowsWhere(const std::string& field, int64_t key) override;
  // The rows whose `field` reads as the text `key` in any case: a detail linked by a code.
  const std::vector<size_t>& rowsWithText(const std::string& field, const std::string& key);

 private:
  int columnOf(const std::string& field) const;

  std::string name_;
  std::vector<std::string> columns_;
  std::vector<std::vector<platform::db::Value>> rows_;
  // Each link field grouped once, by the text of its values.
  std::map<int, std::map<std::string, std::vector<size_t>>> indexes_;
};

class RowsSource : public ImportSource {
 public:
  // Tables keep the order they are added in.
  RowsTable& addTable(std::string name, std::vector<std::string> columns);
  // The names of the tables, in the source's own order.
  std::vector<std::string> tableNames() const;
  SourceTable* table(const std::string& name, std::string* error) override;
  bool holds(const std::string& name) override { return rowsTable(name) != nullptr; }
  RowsTable* rowsTable(const std::string& name);

 private:
  std::vector<std::unique_ptr<RowsTable>> tables_;
};

}  // namespace harvel
