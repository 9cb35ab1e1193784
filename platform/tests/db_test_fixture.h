// Database tests run once per engine, each on a fresh empty database.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "maintenance/schema/test_database.h"
#include "platform/db/db.h"

// Evaluates the expression once and keeps the Status, so that its message can be printed.
// ASSERT_TRUE returns from the enclosing function on failure, so this fits only functions
// returning void.
#define ASSERT_OK(expr)                        \
  do {                                         \
    const ::platform::db::Status st_ = (expr); \
    ASSERT_TRUE(st_.ok()) << st_.message();    \
  } while (0)
// Records the failure and carries on, so it can also be used in a function that returns a value.
#define EXPECT_OK(expr)                        \
  do {                                         \
    const ::platform::db::Status st_ = (expr); \
    EXPECT_TRUE(st_.ok()) << st_.message();    \
  } while (0)

namespace platform::db::testing {

class DbTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    std::string why;
    // GTEST_SKIP returns from SetUp and the test body is then not run, so db() is not reached
    // while fresh_ is still null.
    if (GetParam() == Engine::Postgres && !schema::postgresConfigured(&why)) GTEST_SKIP() << why;
    fresh_ = schema::TestDatabase::create(GetParam(), false, &why);
    ASSERT_TRUE(fresh_) << why;
  }

  Database& db() { return fresh_->db(); }
  schema::TestDatabase& fresh() { return *fresh_; }

  // A second connection to the same database.
  std::unique_ptr<Database> connectAgain() {
    auto other = std::make_unique<Database>();
    const Status s = other->open(fresh_->alias());
    // Does not stop the test: on a failed open the caller still receives the Database object, with
    // the failure recorded.
    EXPECT_TRUE(s.ok()) << s.message();
    return other;
  }

 private:
  std::unique_ptr<schema::TestDatabase> fresh_;
};

inline std::string engineTestName(const ::testing::TestParamInfo<Engine>& info) {
  return schema::engineName(info.param);
}

#define INSTANTIATE_ON_BOTH_ENGINES(Suite)                                                 \
  INSTANTIATE_TEST_SUITE_P(                                                                \
      Engines, Suite,                                                                      \
      ::testing::Values(::platform::db::Engine::Sqlite, ::platform::db::Engine::Postgres), \
      ::platform::db::testing::engineTestName)

// Every value of one field over the whole set, first to last.
inline std::vector<std::string> column(Table& t, const std::string& field) {
  std::vector<std::string> out;
  // Moves the table's own cursor and leaves it where the loop stops. A failed first() or next()
  // ends the loop too, so the list then holds just the values read so far.
  for (auto s = t.first(); s && !t.eof(); s = t.next()) out.push_back(t.field(field).asString());
  return out;
}

}  // namespace platform::db::testing
