// Program tests on a new installation's database, once per engine: the configuration
// of a home folder whose alias names that database, and the data module on it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "maintenance/schema/test_database.h"
#include "platform/db/db.h"
#include "platform/tests/db_test_fixture.h"  // ASSERT_OK, EXPECT_OK
#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"
#include "shell/tests/fresh_database.h"
#include "shell/tf_data.h"

class ProgramDbTest : public ::testing::TestWithParam<platform::db::Engine> {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    std::string why;
    if (GetParam() == platform::db::Engine::Postgres && !schema::postgresConfigured(&why))
      GTEST_SKIP() << why;
    vard99::testing::MakeFreshDatabase(fresh_, config_, {}, GetParam());
  }
  void TearDown() override { data_.reset(); }

  platform::db::Database& db() { return fresh_->db(); }
  schema::TestDatabase& fresh() { return *fresh_; }
  // The data module on the test's database, created at the first call.
  vard99::TF_Data& data() {
    if (!data_) data_ = std::make_unique<vard99::TF_Data>(config_);
    return *data_;
  }

  // Appends a row through a cursor of its own; its key.
  int64_t add(const char* table, const std::map<std::string, platform::db::Value>& values) {
    platform::db::Table t(db());
    EXPECT_OK(t.open(table));
    EXPECT_OK(t.append());
    for (const auto& [field, value] : values) EXPECT_OK(t.field(field).setValue(value));
    EXPECT_OK(t.post());
    return t.lastInsertId();
  }
  // The first column of a query's rows, as texts.
  std::vector<std::string> texts(const std::string& sql,
                                 const std::vector<platform::db::Value>& params = {}) {
    platform::db::ResultSet rs;
    const auto s = db().query(sql, params, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    std::vector<std::string> out;
    for (const auto& r : rs.rows) out.push_back(r.empty() ? "" : r[0].asString());
    return out;
  }
  int64_t count(const std::string& table) {
    const auto n = texts("SELECT COUNT(*) FROM \"" + table + "\"");
    return n.empty() ? -1 : std::stoll(n[0]);
  }

  vard99::Configuration config_;

 private:
  std::unique_ptr<schema::TestDatabase> fresh_;
  std::unique_ptr<vard99::TF_Data> data_;
};

#define INSTANTIATE_PROGRAM_DB_TEST(Suite)                                                 \
  INSTANTIATE_TEST_SUITE_P(                                                                \
      Engines, Suite,                                                                      \
      ::testing::Values(::platform::db::Engine::Sqlite, ::platform::db::Engine::Postgres), \
      ::platform::db::testing::engineTestName)
