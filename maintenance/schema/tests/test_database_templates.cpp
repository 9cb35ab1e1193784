// The tests' databases copied from the run's templates: each copy is a whole new
// installation of its own, and an empty database stays empty.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>

#include "maintenance/schema/test_database.h"
#include "platform/db/db.h"

namespace {

using platform::db::Engine;

// Points the process at templates of its own, made in a temporary folder, and back.
class TemplatesTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    std::string why;
    if (GetParam() == Engine::Postgres && !schema::postgresConfigured(&why)) GTEST_SKIP() << why;
    if (const char* run = std::getenv(schema::kTestTemplatesVariable)) before_ = run;
    ASSERT_TRUE(schema::makeTestTemplates(folder_.path().toStdString(), &why)) << why;
    ::setenv(schema::kTestTemplatesVariable, folder_.path().toStdString().c_str(), 1);
  }
  void TearDown() override {
    schema::removeTestTemplates(folder_.path().toStdString());
    if (before_)
      ::setenv(schema::kTestTemplatesVariable, before_->c_str(), 1);
    else
      ::unsetenv(schema::kTestTemplatesVariable);
  }
  std::unique_ptr<schema::TestDatabase> make(bool withSchema) {
    std::string why;
    auto made = schema::TestDatabase::create(GetParam(), withSchema, &why);
    EXPECT_TRUE(made) << why;
    return made;
  }
  static int users(platform::db::Database& db) {
    platform::db::ResultSet rs;
    const platform::db::Status s =
        db.query("SELECT COUNT(*) FROM " + platform::db::Database::quote("Users"), {}, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    return s && !rs.rows.empty() ? rs.rows[0][0].asInt() : -1;
  }

 private:
  QTemporaryDir folder_;
  std::optional<std::string> before_;
};

TEST_P(TemplatesTest, EachCopyIsANewInstallationThatTheOthersDoNotSee) {
  auto first = make(true);
  auto second = make(true);
  ASSERT_TRUE(first && second);
  const int shipped = users(first->db());
  ASSERT_GT(shipped, 0);  // the administrator ships with it
  ASSERT_TRUE(first->db().execute("DELETE FROM " + platform::db::Database::quote("Users")).ok());
  EXPECT_EQ(users(first->db()), 0);
  EXPECT_EQ(users(second->db()), shipped);
  // The library opens its own connection through the alias: it reaches the same copy.
  platform::db::Database other;
  ASSERT_TRUE(other.open(first->alias()).ok());
  EXPECT_EQ(users(other), 0);
  other.close();
  first.reset();  // removing one copy leaves the next whole
  auto third = make(true);
  ASSERT_TRUE(third);
  EXPECT_EQ(users(third->db()), shipped);
}

TEST_P(TemplatesTest, AnEmptyDatabaseHasNoTable) {
  auto empty = make(false);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->db().tableNames().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, TemplatesTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return schema::engineName(info.param); });

}  // namespace
