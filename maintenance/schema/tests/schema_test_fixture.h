// Schema tests run once per engine, each on a new database as an installation ships it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "maintenance/schema/test_database.h"
#include "platform/db/db.h"

#define ASSERT_OK(expr)                        \
  do {                                         \
    const ::platform::db::Status st_ = (expr); \
    ASSERT_TRUE(st_.ok()) << st_.message();    \
  } while (0)

namespace schema::testing {

using platform::db::Engine;

// A new database as an installation ships it, made in SetUp; the PostgreSQL cases are
// skipped when no server is configured.
template <class Param>
class NewInstallationTest : public ::testing::TestWithParam<Param> {
 protected:
  void makeDatabase(Engine engine) {
    std::string why;
    if (engine == Engine::Postgres && !postgresConfigured(&why)) GTEST_SKIP() << why;
    fresh_ = TestDatabase::create(engine, true, &why);
    ASSERT_TRUE(fresh_) << why;
  }
  platform::db::Database& db() { return fresh_->db(); }

 private:
  std::unique_ptr<TestDatabase> fresh_;
};

}  // namespace schema::testing
