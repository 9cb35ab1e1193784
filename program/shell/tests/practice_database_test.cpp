// A new practice's database made by the same routine on both engines: an empty database
// gets the tables and shipped rows, one that holds anything is left untouched.
#include "shell/practice_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "maintenance/schema/create_database.h"
#include "maintenance/schema/plates.h"
#include "maintenance/schema/schema.h"
#include "maintenance/schema/test_database.h"
#include "platform/tests/db_test_fixture.h"
#include "platform/tests/qt_test_app.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using ::testing::ElementsAre;

// Runs MakePracticeDatabase on a real database of the engine given as the test parameter. SetUp
// asks for a database without tables and keeps it in empty_; the tests call the routine through
// base() and read the outcome back with column() or tableNames(). The list the routine fills tells
// which way it went: it stays empty when the tables were created, and it holds the names already
// there when the database was left alone.
class PracticeDatabase : public ::testing::TestWithParam<db::Engine> {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    std::string why;
    empty_ = schema::TestDatabase::create(GetParam(), false, &why);
    // A skip here also keeps the test body from running, so base() can rely on empty_ being set.
    if (!empty_) GTEST_SKIP() << why;
  }
  db::Database& base() { return empty_->db(); }
  // Numbers come back as text too, which is why the tests compare with "3.1" and "1". A failed
  // query is reported but does not stop the test.
  std::vector<std::string> column(const std::string& sql) {
    db::ResultSet rs;
    const db::Status s = base().query(sql, {}, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    std::vector<std::string> out;
    for (const auto& row : rs.rows) out.push_back(row[0].asString());
    return out;
  }

  std::unique_ptr<schema::TestDatabase> empty_;
};

TEST_P(PracticeDatabase, AnEmptyDatabaseGetsEveryTableAndTheShippedRowsAtTheCurrentLevel) {
  std::vector<std::string> found;
  ASSERT_OK(MakePracticeDatabase(base(), &found));
  EXPECT_TRUE(found.empty());
  std::vector<std::string> expected;
  for (const auto& def : schema::tablesAtLevel(schema::kCurrentLevel)) expected.push_back(def.name);
  std::vector<std::string> tables = base().tableNames();
  // Sorted on both sides, so that the comparison is about which tables exist and not about the
  // order each source lists them in.
  std::sort(expected.begin(), expected.end());
  std::sort(tables.begin(), tables.end());
  EXPECT_EQ(tables, expected);
  // DISTINCT folds equal values together, so a single "3.1" shows that no table is registered at
  // another level.
  EXPECT_THAT(column("SELECT DISTINCT \"Version\" FROM \"Version\""), ElementsAre("3.1"));
  EXPECT_EQ(column("SELECT \"NomTable\" FROM \"Version\"").size(),
            schema::versionRowsAtLevel(schema::kCurrentLevel).size());
  EXPECT_THAT(column("SELECT \"NOM\" FROM \"Users\""), ElementsAre(schema::kAdminName));
  EXPECT_EQ(column("SELECT \"ID_Pla\" FROM \"Plates\"").size(), schema::shippedPlates().size());
  EXPECT_EQ(column("SELECT \"NOM\" FROM \"BilanParam\" ORDER BY \"TYPE\"").front(), "Pied");
  // A second start finds its practice and writes nothing.
  ASSERT_OK(MakePracticeDatabase(base(), &found));
  EXPECT_EQ(found.size(), expected.size());
  EXPECT_THAT(column("SELECT \"NOM\" FROM \"Users\""), ElementsAre(schema::kAdminName));
}

TEST_P(PracticeDatabase, ADatabaseHoldingAnythingIsLeftUntouchedAndWhatItHoldsNamed) {
  ASSERT_OK(base().execute("CREATE TABLE \"clients\" (\"id\" INTEGER)"));
  ASSERT_OK(base().execute("INSERT INTO \"clients\" VALUES (1)"));
  std::vector<std::string> found;
  ASSERT_OK(MakePracticeDatabase(base(), &found));
  EXPECT_THAT(found, ElementsAre("clients"));
  EXPECT_THAT(base().tableNames(), ElementsAre("clients"));
  EXPECT_THAT(column("SELECT \"id\" FROM \"clients\""), ElementsAre("1"));
  // Seven names go in: the first six are shown and the seventh becomes the ellipsis.
  EXPECT_EQ(NamesForMessage({"a", "b", "c", "d", "e", "f", "g"}), "a, b, c, d, e, f, …");
}

TEST_P(PracticeDatabase, TwoWorkstationsStartingAtOnceMakeThePracticeOnce) {
  if (GetParam() == db::Engine::Sqlite) GTEST_SKIP() << "a file of one workstation";
  db::Database other;
  // A second connection to the same database, so that each thread works on its own, as two
  // workstations would.
  ASSERT_OK(other.open(empty_->alias()));
  std::vector<std::string> foundHere, foundThere;
  db::Status here, there;
  std::thread second([&] { there = MakePracticeDatabase(other, &foundThere); });
  here = MakePracticeDatabase(base(), &foundHere);
  // The thread writes `there` and `foundThere`; they may be read only after the join.
  second.join();
  EXPECT_TRUE(here.ok()) << here.message();
  EXPECT_TRUE(there.ok()) << there.message();
  // The two flags differ only when exactly one list is empty: two creators or two finders would
  // both fail here.
  EXPECT_NE(foundHere.empty(), foundThere.empty()) << "one made it, the other found it";
  EXPECT_THAT(column("SELECT \"NOM\" FROM \"Users\""), ElementsAre(schema::kAdminName));
}

INSTANTIATE_TEST_SUITE_P(Engines, PracticeDatabase,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         db::testing::engineTestName);

}  // namespace
}  // namespace vard99
