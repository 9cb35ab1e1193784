// The SQLite file of a practice of this system as an import source: each table read whole
// through the database layer when first asked for, its values typed as the table holds
// them, so that the merge takes a single workstation's practice as it takes a Paradox
// folder.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "maintenance/import/import_source.h"
#include "maintenance/import/rows_source.h"
#include "platform/db/database.h"

namespace harvel {

class PracticeFileSource : public ImportSource {
 public:
  // The practice's database file, "vard.sqlite".
  static constexpr const char* kFileName = "vard.sqlite";

  explicit PracticeFileSource(std::filesystem::path file);

  SourceTable* table(const std::string& name, std::string* error) override;
  bool holds(const std::string& name) override;

 private:
  // Opens the file on first use; false with the reason.
  bool open(std::string* error);

  std::filesystem::path file_;
  platform::db::Database db_;
  RowsSource read_;  // the tables read so far
};

}  // namespace harvel
