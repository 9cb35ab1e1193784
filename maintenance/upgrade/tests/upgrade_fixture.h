// Upgrade tests run once per engine on a database made at an older level, with a
// fixed date and the log lines caught.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "maintenance/schema/create_database.h"
#include "maintenance/schema/test_database.h"
#include "maintenance/upgrade/schema_upgrade.h"
#include "platform/db/db.h"

// The expression is evaluated once and its status kept, so that the message belongs to the same
// call. The do-while makes it one statement, usable after an if or a for without braces.
// ASSERT_TRUE returns from the enclosing function, which must therefore return void; inside a
// helper it leaves the helper and not the test.
#define ASSERT_OK(expr)                        \
  do {                                         \
    const ::platform::db::Status st_ = (expr); \
    ASSERT_TRUE(st_.ok()) << st_.message();    \
  } while (0)

namespace harvel::testing {

using platform::db::Database;
using platform::db::Engine;
using platform::db::Value;

// It is handed to the upgrade as today, so computed dates can be checked exactly.
inline const QDate kToday(2024, 3, 15);
// It has to match the beginning of the log lines to the byte, accents included, because
// stepLines() compares and cuts by it.
inline const std::string kPrefix = "Mise à jour de la table ";

// A test calls make() first: db(), database() and upgrade() dereference pointers that are null
// until then. The upgrade object made there writes its log to lines_.
class UpgradeTest : public ::testing::TestWithParam<Engine> {
 protected:
  // A skip in SetUp keeps the test body from running, so a machine without PostgreSQL reports
  // those tests as skipped, with the reason. It returns from this function only; a derived SetUp
  // that called it carries on.
  void SetUp() override {
    std::string why;
    if (GetParam() == Engine::Postgres && !schema::postgresConfigured(&why)) GTEST_SKIP() << why;
  }
  void make(int level) {
    std::string why;
    database_ = schema::TestDatabase::create(GetParam(), false, &why);
    ASSERT_TRUE(database_) << why;
    ASSERT_OK(schema::createDatabaseAtLevel(db(), level));
    upgrade_ = std::make_unique<SchemaUpgrade>(
        db(), [this](const std::string& text) { lines_.push_back(text); }, [] { return kToday; });
  }
  Database& db() { return database_->db(); }
  schema::TestDatabase& database() { return *database_; }
  SchemaUpgrade& upgrade() { return *upgrade_; }
  std::vector<std::string>& lines() { return lines_; }

  // An UPDATE that matches no row succeeds too, so a table name without a Version row changes
  // nothing and raises no failure.
  void setVersion(const std::string& table, double version) {
    ASSERT_OK(db().execute("UPDATE \"Version\" SET \"Version\" = ? WHERE \"NomTable\" = ?",
                           {Value(version), Value(table)}));
  }
  void setAllVersions(double version) {
    ASSERT_OK(db().execute("UPDATE \"Version\" SET \"Version\" = ?", {Value(version)}));
  }
  // The query gives no order, so the values should be compared as a set and not by position.
  std::vector<double> versions() {
    platform::db::ResultSet rs;
    EXPECT_TRUE(db().query("SELECT \"Version\" FROM \"Version\"", {}, &rs).ok());
    std::vector<double> out;
    for (const auto& r : rs.rows) out.push_back(r[0].asDouble());
    return out;
  }
  // A table that does not exist gives an empty list and not a failure.
  std::vector<std::string> fieldNames(const std::string& table) {
    std::vector<std::string> out;
    if (const auto def = db().describeTable(table))
      for (const auto& f : def->fields) out.push_back(f.name);
    return out;
  }
  // The indexes as a database made before their ordering companions has them.
  void dropOrderIndexes() {
    // SQLite has no companions to drop, so the call does nothing there and tests can make it on
    // both engines.
    if (GetParam() != Engine::Postgres) return;
    platform::db::ResultSet rs;
    // Companions are recognised by the ending .order of their names; the dot is also why the DROP
    // INDEX below has to quote them. The search keeps to the current schema.
    ASSERT_OK(
        db().query("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() "
                   "AND indexname LIKE '%.order'",
                   {}, &rs));
    // Finding none would mean that the test goes on without the state it is meant to start from.
    ASSERT_FALSE(rs.rows.empty());
    for (const auto& r : rs.rows) ASSERT_OK(db().execute("DROP INDEX \"" + r[0].asString() + "\""));
  }
  // The engine refuses every new user (the administrator MajV23 appends), or no longer.
  void refuseNewUsers() {
    if (GetParam() == Engine::Sqlite) {
      ASSERT_OK(db().execute("CREATE TRIGGER \"refuse\" BEFORE INSERT ON \"Users\" BEGIN "
                             "SELECT RAISE(ABORT, 'refused by the test'); END"));
      return;
    }
    // PostgreSQL needs a function for the trigger to call, where SQLite takes the statement in the
    // trigger itself. Both raise the same text, which the tests look for in lastError().
    ASSERT_OK(db().execute("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"));
    ASSERT_OK(db().execute("CREATE TRIGGER \"refuse\" BEFORE INSERT ON \"Users\" "
                           "FOR EACH ROW EXECUTE FUNCTION refuse()"));
  }
  // A trigger name belongs to its table in PostgreSQL, hence the ON part, which SQLite does not
  // accept. The function stays behind, without effect once the trigger is gone.
  void allowNewUsers() {
    ASSERT_OK(db().execute(GetParam() == Engine::Sqlite ? "DROP TRIGGER \"refuse\""
                                                        : "DROP TRIGGER \"refuse\" ON \"Users\""));
  }

  // The log lines of the steps, without their common beginning.
  std::vector<std::string> stepLines() const {
    // A line such as "Mise à jour de la table Users - V2.3" becomes "Users - V2.3". Lines with
    // another beginning are left out, and so are those about the Version table, which come from
    // MajTableVersion and not from a step.
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l.rfind(kPrefix, 0) == 0 && l.find("Version - ") == std::string::npos)
        out.push_back(l.substr(kPrefix.size()));
    return out;
  }

 private:
  // Members are destroyed in reverse order, so the upgrade goes before the database it was given.
  std::unique_ptr<schema::TestDatabase> database_;
  std::unique_ptr<SchemaUpgrade> upgrade_;
  std::vector<std::string> lines_;
};

// GoogleTest accepts only letters, digits and underscores in this suffix, and it must differ
// between the parameters.
inline std::string engineTestName(const ::testing::TestParamInfo<Engine>& info) {
  return schema::engineName(info.param);
}

// The names are fully qualified so that the macro works in any namespace. It belongs once after
// the tests of a suite, at namespace scope.
#define INSTANTIATE_ON_BOTH_ENGINES(Suite)                                                 \
  INSTANTIATE_TEST_SUITE_P(                                                                \
      Engines, Suite,                                                                      \
      ::testing::Values(::platform::db::Engine::Sqlite, ::platform::db::Engine::Postgres), \
      ::harvel::testing::engineTestName)

}  // namespace harvel::testing
