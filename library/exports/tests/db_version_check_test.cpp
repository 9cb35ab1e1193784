// VDCheckDBVersion against a database of the current schema, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "maintenance/schema/create_database.h"
#include "maintenance/schema/test_database.h"
#include "platform/db/alias.h"
#include "platform/db/database.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using platform::db::Database;
using platform::db::Engine;
using platform::db::Value;
using testing::LibraryHome;

constexpr const char* kAlias = "VARDTEST";

// Changes the version recorded for one table. An UPDATE that matches no row still succeeds, so the
// table must already have its row. The identifiers are quoted because PostgreSQL folds unquoted
// names to lower case.
void SetVersion(Database& db, const std::string& table, double version) {
  ASSERT_TRUE(db.execute("UPDATE " + Database::quote("Version") + " SET " +
                             Database::quote("Version") + " = ? WHERE " +
                             Database::quote("NomTable") + " = ?",
                         {Value(version), Value(table)})
                  .ok());
}

// Names a table in Version without creating it. The recorded 3.1 is a current version, so only the
// absence of the table itself can make the check fail.
void AddVersionRow(Database& db, const std::string& table) {
  ASSERT_TRUE(db.execute("INSERT INTO " + Database::quote("Version") + " (" +
                             Database::quote("NomTable") + ", " + Database::quote("Version") +
                             ") VALUES (?, ?)",
                         {Value(table), Value(3.1)})
                  .ok());
}

// Removes only the row in Version; the table it names stays in the database.
void DeleteVersionRow(Database& db, const std::string& table) {
  ASSERT_TRUE(db.execute("DELETE FROM " + Database::quote("Version") + " WHERE " +
                             Database::quote("NomTable") + " = ?",
                         {Value(table)})
                  .ok());
}

// Runs each test once per engine, on a database of the current schema that kAlias points at.
// Members are destroyed in reverse order, so the database goes before the library home.
class CheckDbVersion : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    std::string whyNot;
    database_ = schema::TestDatabase::create(GetParam(), true, &whyNot);
    // An engine that cannot be had here skips the test with its reason instead of failing it.
    if (!database_) GTEST_SKIP() << whyNot;
    ASSERT_TRUE(database_->writeAlias(kAlias, home_.folder()));
  }
  Database& db() { return database_->db(); }

  LibraryHome home_;
  std::unique_ptr<schema::TestDatabase> database_;
};

TEST_P(CheckDbVersion, CodesOfTheSchemaCheck) {
  struct Case {
    const char* name;
    // Applied to a fresh database of the current schema before the check runs.
    std::function<void(Database&)> change;
    const char* alias;
    // Ten times the version number: 31 asks for 3.1. The stored version is multiplied by ten and
    // rounded before the comparison, so 3.06 gives 30.6 and then 31, while 3.04 gives 30.4 and
    // then 30.
    int32_t minVersion;
    int32_t code;
  };
  const Case cases[] = {
      {"a database of the current schema passes", [](Database&) {}, kAlias, 31, 1},
      {"3.06 rounds to 31 and passes", [](Database& d) { SetVersion(d, "Data", 3.06); }, kAlias, 31,
       1},
      {"3.04 rounds to 30 and fails", [](Database& d) { SetVersion(d, "Data", 3.04); }, kAlias, 31,
       -4},
      {"only the Data row counts", [](Database& d) { SetVersion(d, "Patient", 2.0); }, kAlias, 31,
       1},
      {"no Version table", [](Database& d) { ASSERT_TRUE(d.dropTable("Version").ok()); }, kAlias,
       31, -2},
      {"no Data row", [](Database& d) { DeleteVersionRow(d, "Data"); }, kAlias, 31, -3},
      {"a table named in Version is missing", [](Database& d) { AddVersionRow(d, "Ghost"); },
       kAlias, 31, -5},
      {"a dropped table is missing", [](Database& d) { ASSERT_TRUE(d.dropTable("RefValue").ok()); },
       kAlias, 31, -5},
      {"the schema check comes before the tables",
       [](Database& d) {
         // Either change alone would fail, the missing table with -5 and the old version with -4.
         // Getting -4 for both together shows which check runs first.
         AddVersionRow(d, "Ghost");
         SetVersion(d, "Data", 2.8);
       },
       kAlias, 31, -4},
      {"REZERUZO skips the table check", [](Database& d) { AddVersionRow(d, "Ghost"); }, "REZERUZO",
       31, 1},
      {"REZERUZO keeps the schema check", [](Database& d) { SetVersion(d, "Data", 3.0); },
       "REZERUZO", 31, -4},
      {"an unknown alias is unreadable", [](Database&) {}, "NOSUCHALIAS", 31, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string whyNot;
    auto fresh = schema::TestDatabase::create(GetParam(), true, &whyNot);
    ASSERT_TRUE(fresh) << whyNot;
    // Points kAlias away from the fixture's database to this case's own one, so that the changes
    // of one case cannot reach the next.
    ASSERT_TRUE(fresh->writeAlias(kAlias, home_.folder()));
    // The same database under a second alias: a different answer can then come only from the alias
    // name.
    ASSERT_TRUE(fresh->writeAlias("REZERUZO", home_.folder()));
    c.change(fresh->db());
    EXPECT_EQ(VDCheckDBVersion(c.alias, false, c.minVersion), c.code);
  }
}

// A database that is not ours, or no database at all, is told apart from one whose
// tables are missing, so that the host can say which.
TEST_P(CheckDbVersion, ADatabaseOfAnotherSchemaHasItsOwnCode) {
  // An empty database answers -2, the same code as one that lost its Version table. Once foreign
  // tables exist the answer is -7, and a table that is merely called Version does not change that,
  // since its columns are not ours.
  const struct {
    const char* name;
    const char* sql;  // nullptr: left empty
    int32_t code;
  } cases[] = {
      {"an empty database lacks the tables", nullptr, -2},
      {"a database of another program's tables",
       "CREATE TABLE \"Clients\" (\"Id\" INTEGER, \"Nom\" VARCHAR(40))", -7},
      {"another program's Version table",
       "CREATE TABLE \"Version\" (\"Numero\" INTEGER)", -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string whyNot;
    // Passing false creates the database without the library's tables.
    auto other = schema::TestDatabase::create(GetParam(), false, &whyNot);
    ASSERT_TRUE(other) << whyNot;
    if (c.sql != nullptr) {
      ASSERT_TRUE(other->db().execute(c.sql).ok()) << other->db().lastError();
    }
    ASSERT_TRUE(other->writeAlias(kAlias, home_.folder()));
    EXPECT_EQ(VDCheckDBVersion(kAlias, false, 31), c.code);
  }
}

TEST(CheckDbVersionOfAFile, AFileThatIsNotADatabaseHasItsOwnCode) {
  LibraryHome home;
  const std::filesystem::path folder = home.folder() / "DATA";
  std::filesystem::create_directories(folder);
  {
    // The enclosing block closes the stream, and so flushes the text, before the check opens the
    // file.
    std::ofstream text(folder / platform::db::Alias::kSqliteFileName, std::ios::binary);
    // The filler makes the text longer than SQLite's 100-byte file header, so the file is not
    // refused merely for being too short.
    text << "Nom;Prénom\r\nDupont;Jean\r\n" << std::string(4096, 'x');
  }
  platform::db::Alias alias;
  alias.name = kAlias;
  alias.dataFolder = folder;
  ASSERT_TRUE(platform::db::writeAlias(alias, home.folder()));
  EXPECT_EQ(VDCheckDBVersion(kAlias, false, 31), -6);
}

// A database of ours whose pages are damaged is not told as another program's.
TEST(CheckDbVersionOfAFile, ADatabaseWithDamagedPagesHasItsOwnCode) {
  LibraryHome home;
  const std::filesystem::path folder = home.folder() / "DATA";
  std::filesystem::create_directories(folder);
  const auto file = folder / platform::db::Alias::kSqliteFileName;
  ASSERT_TRUE(schema::createSqliteDatabase(file).ok());
  {
    // Opening for both reading and writing keeps the contents; out alone would truncate the file,
    // and an empty file is a different case.
    std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
    // Page 1's tree header, past the file header: the schema table no longer reads.
    bytes.seekp(100);
    // Only these eight bytes change. The file header in front of them stays valid, so the file is
    // still recognised as SQLite, which is what separates -8 from the -6 of the test above.
    bytes.write("\x0d\xff\xff\xff\xff\xff\xff\xff", 8);
  }
  platform::db::Alias alias;
  alias.name = kAlias;
  alias.dataFolder = folder;
  ASSERT_TRUE(platform::db::writeAlias(alias, home.folder()));
  EXPECT_EQ(VDCheckDBVersion(kAlias, false, 31), -8);
}

TEST_P(CheckDbVersion, SetsTheDataFolder) {
  // The folder is a global; clearing it keeps a value from an earlier test from passing for this
  // one.
  DataFolder.clear();
  ASSERT_EQ(VDCheckDBVersion(kAlias, false, 31), 1);
  if (GetParam() == Engine::Sqlite) {
    EXPECT_EQ(DataFolder, database_->alias().dataFolder);
  } else {
    // A server's database has no folder of its own, so the host's DATA folder is used.
    EXPECT_EQ(DataFolder, home_.folder() / "DATA");
  }
}

TEST_P(CheckDbVersion, ANullAliasIsUnreadable) {
  // The same code as for an unknown alias.
  EXPECT_EQ(VDCheckDBVersion(nullptr, false, 31), -1);
}

// Re-creating the alias rewrites a database file's alias on the host's DATA folder, but
// leaves a database server's alias as it is and checks that server.
TEST_P(CheckDbVersion, CreatingTheAliasLeavesADatabaseServerAlone) {
  DataFolder.clear();
  const bool server = GetParam() == Engine::Postgres;
  // The file engine's alias now points at DATA, where no database has been made, hence -2. The
  // server's alias still leads to the fixture's database, which passes.
  EXPECT_EQ(VDCheckDBVersion(kAlias, true, 31), server ? 1 : -2);
  const auto alias = platform::db::findAlias(kAlias, home_.folder());
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->engine, GetParam());
  if (server) {
    EXPECT_EQ(alias->host, database_->alias().host);
    EXPECT_EQ(alias->database, database_->alias().database);
    EXPECT_EQ(alias->schema, database_->alias().schema);
  } else {
    EXPECT_EQ(alias->dataFolder, home_.folder() / "DATA");
  }
  EXPECT_EQ(DataFolder, home_.folder() / "DATA");
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckDbVersion,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), [](const auto& info) {
                           // The engine's name becomes part of the test name, which GoogleTest
                           // limits to letters, digits and underscores.
                           return std::string(schema::engineName(info.param));
                         });

TEST(CheckDbVersionCreatingTheAlias, PointsTheAliasAtTheHostDataFolder) {
  LibraryHome home;
  platform::db::Alias other;
  other.name = kAlias;
  other.engine = Engine::Sqlite;
  // Starting from another folder makes the rewriting of the alias visible.
  other.dataFolder = home.folder() / "ELSEWHERE";
  ASSERT_TRUE(platform::db::writeAlias(other, home.folder()));

  EXPECT_EQ(VDCheckDBVersion(kAlias, true, 31), -2) << "no database in DATA yet";
  const auto alias = platform::db::findAlias(kAlias, home.folder());
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->engine, Engine::Sqlite);
  EXPECT_EQ(alias->dataFolder, home.folder() / "DATA");
  EXPECT_EQ(DataFolder, home.folder() / "DATA");
  EXPECT_FALSE(std::filesystem::exists(home.folder() / "DATA" / "vard.sqlite"))
      << "the check creates no database";

  std::filesystem::create_directories(home.folder() / "DATA");
  ASSERT_TRUE(schema::createSqliteDatabase(home.folder() / "DATA" / "vard.sqlite").ok());
  // With a database in DATA the same call passes. The call after it does not re-create the alias
  // and still passes, because the rewritten alias was kept.
  EXPECT_EQ(VDCheckDBVersion(kAlias, true, 31), 1);
  EXPECT_EQ(VDCheckDBVersion(kAlias, false, 31), 1);
}

}  // namespace
}  // namespace vardbox
