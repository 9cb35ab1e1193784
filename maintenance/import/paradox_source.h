// A folder of Paradox tables as an import source: each table read whole when first asked
// for, its details grouped once per link field.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "maintenance/import/import_source.h"

namespace harvel {

class ParadoxSource : public ImportSource {
 public:
  explicit ParadoxSource(std::filesystem::path folder);
  ~ParadoxSource() override;

  SourceTable* table(const std::string& name, std::string* error) override;
  bool holds(const std::string& name) override;

 private:
  class Table;
  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<Table>> tables_;  // by upper-cased name
};

}  // namespace harvel
