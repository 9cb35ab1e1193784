/*
 * Serves a folder of Paradox files through the SourceTable interface. A table is read into memory
 * on its first request and kept under its upper-cased name; its detail indexes are built the same
 * way, on the first rowsWhere for a field. The pointers handed out belong to the source and end
 * with it.
 */
#include "maintenance/import/paradox_source.h"

#include <QString>

#include "maintenance/import/merge_fields.h"
#include "platform/paradox/detail_index.h"
#include "platform/paradox/paradox_table.h"

namespace harvel {
namespace {

std::string upper(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}

}  // namespace

class ParadoxSource::Table : public SourceTable {
 public:
  explicit Table(platform::paradox::Table table) : table_(std::move(table)) {}

  int rowCount() const override { return static_cast<int>(table_.rows.size()); }
  bool hasField(const std::string& name) const override { return table_.hasField(name); }
  platform::db::Value value(int row, const std::string& field) const override {
    if (row < 0 || row >= rowCount()) return {};
    return table_.value(table_.rows[static_cast<size_t>(row)], field);
  }
  const std::vector<size_t>& rowsWhere(const std::string& field, int64_t key) override {
    // Upper-casing makes "id_pat" and "ID_PAT" share one index instead of grouping the rows twice.
    auto& index = indexes_[upper(field)];
    if (!index) index = std::make_unique<platform::paradox::DetailIndex>(table_, field);
    return index->rowsOf(key);
  }

 private:
  platform::paradox::Table table_;
  std::map<std::string, std::unique_ptr<platform::paradox::DetailIndex>> indexes_;
};

ParadoxSource::ParadoxSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
// Defined here because the map's unique_ptr needs the complete Table to destroy it.
ParadoxSource::~ParadoxSource() = default;

bool ParadoxSource::holds(const std::string& name) {
  return hasTableFile(folder_, name + ".db");
}

SourceTable* ParadoxSource::table(const std::string& name, std::string* error) {
  auto& slot = tables_[upper(name)];
  if (!slot) {
    auto read = platform::paradox::readTableOf(folder_, name, error);
    // The slot stays empty after a failed read, so a later request tries the file again.
    if (!read) return nullptr;
    slot = std::make_unique<Table>(std::move(*read));
  }
  return slot.get();
}

}  // namespace harvel
