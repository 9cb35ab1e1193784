// Program tests on a new installation's database, once per engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "maintenance/schema/test_database.h"
#include "platform/db/db.h"
#include "platform/tests/db_test_fixture.h"  // ASSERT_OK, EXPECT_OK

class ProgramDbTest : public ::testing::TestWithParam<platform::db::Engine> {
 protected:
  void SetUp() override {
    std::string why;
    if (GetParam() == platform::db::Engine::Postgres && !schema::postgresConfigured(&why))
      GTEST_SKIP() << why;
    fresh_ = schema::TestDatabase::create(GetParam(), true, &why);
    ASSERT_TRUE(fresh_) << why;
  }

  platform::db::Database& db() { return fresh_->db(); }
  schema::TestDatabase& fresh() { return *fresh_; }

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

 private:
  std::unique_ptr<schema::TestDatabase> fresh_;
};

#define INSTANTIATE_PROGRAM_DB_TEST(Suite)                                                 \
  INSTANTIATE_TEST_SUITE_P(                                                                \
      Engines, Suite,                                                                      \
      ::testing::Values(::platform::db::Engine::Sqlite, ::platform::db::Engine::Postgres), \
      ::platform::db::testing::engineTestName)
