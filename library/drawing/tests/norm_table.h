// The data module of the drawing tests, on a throw-away SQLite database, and the rows of
// its norm table that the stabilogram draws the box of.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "maintenance/schema/test_database.h"
#include "platform/db/table.h"
#include "settings/data_module.h"
#include "settings/library_state.h"

namespace vardbox::testing {

class NormTable {
 public:
  // Opens DataModule on a new database aliased in `home`, with the posture tables when
  // asked; ok() says whether it did, whyNot() why not. The data module goes with it.
  NormTable(const std::filesystem::path& home, bool withPosturo) {
    database_ = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &whyNot_);
    if (!database_ || !database_->writeAlias("VARDTEST", home)) return;
    DataModule = std::make_unique<TfmMain>();
    DataModule->OpenDatabase("VARDTEST");
    DataModule->OpenMainTables();
    if (withPosturo) DataModule->OpenPosturo();
    ok_ = true;
  }
  ~NormTable() { DataModule.reset(); }
  NormTable(const NormTable&) = delete;
  NormTable& operator=(const NormTable&) = delete;

  bool ok() const { return ok_; }
  const std::string& whyNot() const { return whyNot_; }

  // A Norme row with this box of the mean centre: its key.
  int32_t Add(const std::string& name, double xMin, double xMax, double yMin, double yMax) {
    platform::db::Table& t = DataModule->tNorm;
    EXPECT_TRUE(t.append().ok());
    EXPECT_TRUE(t.setValues({{"NOM", platform::db::Value(name)},
                             {"XMoy_Min", platform::db::Value(xMin)},
                             {"XMoy_Max", platform::db::Value(xMax)},
                             {"YMoy_Min", platform::db::Value(yMin)},
                             {"YMoy_Max", platform::db::Value(yMax)}}));
    EXPECT_TRUE(t.post().ok());
    return static_cast<int32_t>(t.lastInsertId());
  }

 private:
  std::unique_ptr<schema::TestDatabase> database_;
  std::string whyNot_;
  bool ok_ = false;
};

}  // namespace vardbox::testing
