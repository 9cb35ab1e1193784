// Connections, structure and transactions, on both engines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks schema changes, bound statements, nested transactions and alias lookup through a
// Database, then SQLite's own file behaviour. The TEST_P cases run once per engine on the
// connection that db() gives, and create whatever tables they need, since nothing carries over
// from one case to the next. Where sharing between connections matters, a second Database is
// opened and must see, or be refused by, what the first one did. The SQLite cases after them use
// local Database objects on a file in a temporary folder instead.
class DbDatabaseTest : public DbTest {
 protected:
  // A failed query gives -1, so that an error can't pass for an empty table, which gives 0.
  int count(const char* table) {
    ResultSet rs;
    const Status s = db().query("SELECT count(*) FROM " + Database::quote(table), {}, &rs);
    return s ? rs.rows[0][0].asInt() : -1;
  }
};

TEST_P(DbDatabaseTest, CreatedTablesDescribeThemselvesAsDefined) {
  const TableDef def = itemDef();
  ASSERT_OK(db().createTable(def));
  // Asking for "ITEM" must find the table, and the answer carries the spelling it was created
  // with, "Item".
  const auto got = db().describeTable("ITEM");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->name, "Item");
  // This has to stop the test on a mismatch, because the loop below indexes both lists by the same
  // position.
  ASSERT_EQ(got->fields.size(), def.fields.size());
  for (size_t i = 0; i < def.fields.size(); ++i) {
    EXPECT_EQ(got->fields[i].name, def.fields[i].name);
    EXPECT_EQ(got->fields[i].type, def.fields[i].type) << def.fields[i].name;
    EXPECT_EQ(got->fields[i].width, def.fields[i].width) << def.fields[i].name;
  }
  EXPECT_THAT(got->primaryKey, ElementsAre("ID"));
  ASSERT_EQ(got->indexes.size(), 3u);
  // Indexes are matched by name, so the test doesn't depend on the order in which an engine lists
  // them. The assertion on the iterator comes before it is dereferenced.
  for (const IndexDef& want : def.indexes) {
    const auto it = std::find_if(got->indexes.begin(), got->indexes.end(),
                                 [&](const IndexDef& ix) { return ix.name == want.name; });
    ASSERT_NE(it, got->indexes.end()) << want.name;
    EXPECT_EQ(it->fields, want.fields) << want.name;
    EXPECT_EQ(it->unique, want.unique) << want.name;
    EXPECT_EQ(it->caseInsensitive, want.caseInsensitive) << want.name;
  }
}

// With no AutoInc field, the listed key K identifies the rows and orders a table opened without an
// index name: "b" then "a" go in, "a" then "b" come out.
TEST_P(DbDatabaseTest, ATableWithoutAutoIncKeyIsKeyedByItsFields) {
  ASSERT_OK(db().createTable(
      {"Pair", {{"K", FieldType::Alpha, 32}, {"V", FieldType::Number}}, {"K"}, {}}));
  Table t(db());
  ASSERT_OK(t.open("Pair"));
  for (const char* k : {"b", "a"}) {
    ASSERT_OK(t.append());
    ASSERT_OK(t.field("K").setString(k));
    ASSERT_OK(t.post());
  }
  EXPECT_THAT(column(t, "K"), ElementsAre("a", "b"));
  // Changing the key itself keeps the cursor on the row.
  ASSERT_OK(t.first());
  ASSERT_OK(t.edit());
  ASSERT_OK(t.field("K").setString("c"));
  ASSERT_OK(t.post());
  EXPECT_EQ(t.field("K").asString(), "c");
  // The row was first as "a"; as "c" it sorts after "b", so the same row is now at position 1,
  // counting from 0.
  EXPECT_EQ(t.recNo(), 1);
  ASSERT_OK(t.append());
  ASSERT_OK(t.field("K").setString("b"));
  // The other row still has the key "b", so a second one is refused.
  EXPECT_EQ(t.post().code(), ErrorCode::KeyViolation);
}

// User and Order are SQL keywords and the index name holds a space, so these statements work only
// if every such name is quoted.
TEST_P(DbDatabaseTest, ReservedWordsAreFineAsNames) {
  ASSERT_OK(db().createTable(
      {"User",
       {{"PK_USE", FieldType::AutoInc}, {"NOM", FieldType::Alpha, 30}, {"Order", FieldType::Long}},
       {},
       {{"Utilisateur existant", {"NOM"}, false, false}}}));
  Table t(db());
  ASSERT_OK(t.open("User", "Utilisateur existant"));
  ASSERT_OK(t.append());
  ASSERT_OK(t.field("NOM").setString("ADMIN"));
  ASSERT_OK(t.field("Order").setInt(1));
  ASSERT_OK(t.post());
  // The cursor was opened under the old name, so it is closed before the rename and opened again
  // under the new one.
  t.close();
  ASSERT_OK(db().renameTable("User", "Users"));
  EXPECT_FALSE(db().tableExists("User"));
  ASSERT_OK(t.open("Users", "Utilisateur existant"));  // the index follows the table
  EXPECT_EQ(t.field("NOM").asString(), "ADMIN");
}

TEST_P(DbDatabaseTest, FieldsAndIndexesAreAddedRenamedAndDropped) {
  ASSERT_OK(db().createTable(lineDef()));
  ASSERT_OK(db().addField("Line", {"Extra", FieldType::Alpha, 5}));
  ASSERT_OK(db().renameField("Line", "Text", "Label"));
  ASSERT_OK(db().createIndex("Line", {"Label", {"Label"}, true, true}));
  auto def = db().describeTable("Line");
  ASSERT_TRUE(def);
  EXPECT_EQ(def->fields.back().name, "Extra");  // added fields go at the end
  EXPECT_EQ(def->fields.back().width, 5);
  // Renaming keeps a field's place: Text was third, and Label still is.
  EXPECT_EQ(def->fields[2].name, "Label");
  // One index comes from lineDef(), the other is the Label index just made.
  EXPECT_EQ(def->indexes.size(), 2u);
  ASSERT_OK(db().dropIndex("Line", "Label"));
  EXPECT_EQ(db().dropIndex("Line", "Label").code(), ErrorCode::NoSuchIndex);
  EXPECT_EQ(db().describeTable("Line")->indexes.size(), 1u);
  // A self-numbering key can't be added to a table that already exists; the refusal is BadValue,
  // not an engine error.
  EXPECT_EQ(db().addField("Line", {"Id2", FieldType::AutoInc}).code(), ErrorCode::BadValue);
  ASSERT_OK(db().dropTable("Line"));
  EXPECT_FALSE(db().tableExists("Line"));
  EXPECT_THAT(db().tableNames(), IsEmpty());
}

// Each createTable call has a single bad name, in turn that of the table, a field and an index, so
// each kind of name is checked on its own.
TEST_P(DbDatabaseTest, BadNamesNeverReachTheDatabase) {
  EXPECT_EQ(db().createTable({"T x;", {{"a", FieldType::Long}}, {}, {}}).code(),
            ErrorCode::BadName);
  EXPECT_EQ(db().createTable({"T", {{"a\"b", FieldType::Long}}, {}, {}}).code(),
            ErrorCode::BadName);
  EXPECT_EQ(db().createTable({"T", {{"a", FieldType::Long}}, {}, {{"i)", {"a"}}}}).code(),
            ErrorCode::BadName);
  EXPECT_EQ(db().dropTable("T; --").code(), ErrorCode::BadName);
  // A name with a double quote in it isn't escaped: quote() answers with an empty string, which
  // callers must not take for a usable name.
  EXPECT_EQ(Database::quote("a\"b"), "");
  EXPECT_EQ(Database::quote("Patient_Existant"), "\"Patient_Existant\"");
  // The second and third calls had a valid table name, T, so this shows that a bad field or index
  // name leaves no half-made table behind.
  EXPECT_FALSE(db().tableExists("T"));
}

TEST_P(DbDatabaseTest, ExecuteAndQueryBindEveryValue) {
  ASSERT_OK(db().createTable(lineDef()));
  int64_t changed = 0;
  // Each text holds a character that means something in SQL, and would upset the statement if it
  // were pasted in instead of bound.
  for (const char* text : {"it's", "?", "\"q\""})
    ASSERT_OK(db().execute("INSERT INTO \"Line\" (\"ItemId\", \"Text\") VALUES (?, ?)", {7, text}));
  ASSERT_OK(
      db().execute("UPDATE \"Line\" SET \"ItemId\" = ? WHERE \"Text\" <> ?", {8, "?"}, &changed));
  // Of the three rows only the one whose text is "?" is left out, which makes two.
  EXPECT_EQ(changed, 2);
  ResultSet rs;
  // The quoted '?' is a literal, not a placeholder. Only two values are bound, and '?' = 'no' is
  // false, so just the "it's" row matches; counting the literal as a parameter would shift the
  // values.
  ASSERT_OK(db().query("SELECT \"Text\", \"ItemId\" FROM \"Line\" WHERE \"Text\" = ? OR '?' = ?",
                       {"it's", "no"}, &rs));
  ASSERT_EQ(rs.rows.size(), 1u);
  EXPECT_EQ(rs.rows[0][0].asString(), "it's");
  EXPECT_EQ(rs.rows[0][1].asInt(), 8);
  EXPECT_EQ(db().execute("SELECT * FROM \"Nothing\"").code(), ErrorCode::Engine);
  EXPECT_FALSE(db().lastError().empty());
}

TEST_P(DbDatabaseTest, ATransactionRollsBackUnlessCommittedAndNests) {
  ASSERT_OK(db().createTable(lineDef()));
  auto add = [&](int v) {
    return db().execute("INSERT INTO \"Line\" (\"ItemId\") VALUES (?)", {v});
  };
  {
    Transaction t(db());
    ASSERT_OK(add(1));
    ASSERT_OK(add(2));
  }  // no commit
  // Leaving the scope without commit() undoes both inserts.
  EXPECT_EQ(count("Line"), 0);
  {
    Transaction outer(db());
    ASSERT_OK(add(1));
    {
      Transaction inner(db());
      EXPECT_EQ(db().transactionDepth(), 2);
      ASSERT_OK(add(2));
    }  // only the inner part goes
    {
      // This inner transaction commits where the one before did not. Row 2 was rolled back alone,
      // while row 1 of the outer transaction stays, so 1 and 3 are left once the outer one
      // commits.
      Transaction inner(db());
      ASSERT_OK(add(3));
      ASSERT_OK(inner.commit());
    }
    ASSERT_OK(outer.commit());
  }
  EXPECT_EQ(db().transactionDepth(), 0);
  ResultSet rs;
  ASSERT_OK(db().query("SELECT \"ItemId\" FROM \"Line\" ORDER BY \"ItemId\"", {}, &rs));
  ASSERT_EQ(rs.rows.size(), 2u);
  EXPECT_EQ(rs.rows[0][0].asInt(), 1);
  EXPECT_EQ(rs.rows[1][0].asInt(), 3);
  // Every transaction has ended by now, so there is nothing to commit.
  EXPECT_EQ(db().commit().code(), ErrorCode::WrongState);
}

TEST_P(DbDatabaseTest, ACaseBlindUniqueIndexHoldsForEveryConnection) {
  ASSERT_OK(db().createTable(
      {"Person", {{"NOM", FieldType::Alpha, 30}}, {}, {{"Nom", {"NOM"}, true, true}}}));
  ASSERT_OK(db().execute("INSERT INTO \"Person\" (\"NOM\") VALUES (?)", {"Élodie"}));
  // A second connection must know the collation to use, and keep, the index.
  auto other = connectAgain();
  // The index must treat "Élodie" and "ELODIE" as equal, so accents are folded as well as case.
  // "Elodie2" below differs by a character and is accepted.
  const Status s = other->execute("INSERT INTO \"Person\" (\"NOM\") VALUES (?)", {"ELODIE"});
  EXPECT_EQ(s.code(), ErrorCode::KeyViolation) << s.message();
  ASSERT_OK(other->execute("INSERT INTO \"Person\" (\"NOM\") VALUES (?)", {"Elodie2"}));
}

TEST_P(DbDatabaseTest, AConnectionOpensOnItsAlias) {
  const auto home = fresh().folder() / "home";
  std::filesystem::create_directories(home);
  ASSERT_TRUE(fresh().writeAlias("CABINET", home));
  ASSERT_OK(db().createTable(lineDef()));
  Database other;
  // The alias was written as "CABINET", so its name is matched in any case.
  ASSERT_OK(other.openAlias("cabinet", home));
  // The table was created through db(), so finding it here proves that the alias leads to the same
  // database.
  EXPECT_TRUE(other.tableExists("Line"));
  EXPECT_EQ(other.engine(), GetParam());
  EXPECT_EQ(other.openAlias("NOPE", home).code(), ErrorCode::ConnectFailed);
  // A failed open doesn't fall back on the earlier connection: the object ends up closed.
  EXPECT_FALSE(other.isOpen());
}

INSTANTIATE_ON_BOTH_ENGINES(DbDatabaseTest);

// ------------------------------------------------------------ SQLite only

class DbSqliteTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  // Only builds the path and creates nothing, so each test decides whether the file exists before
  // it is opened.
  std::filesystem::path file() const { return dir_.path().toStdString() + "/vard.sqlite"; }
};

TEST_F(DbSqliteTest, TheFileRunsInWalMode) {
  Database db;
  ASSERT_OK(db.openSqlite(file(), true));
  ResultSet rs;
  ASSERT_OK(db.query("PRAGMA journal_mode", {}, &rs));
  EXPECT_EQ(rs.rows[0][0].asString(), "wal");
}

TEST_F(DbSqliteTest, AMissingFileIsOnlyCreatedWhenAskedAndAForeignFileIsRefused) {
  Database db;
  // Without the second argument a missing file is an error, and the attempt must not leave an
  // empty file behind.
  EXPECT_EQ(db.openSqlite(file()).code(), ErrorCode::ConnectFailed);
  EXPECT_FALSE(std::filesystem::exists(file()));
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is opened as a database.
  std::ofstream(file()) << "this is not a database, just some text of a fair length";
  EXPECT_EQ(db.openSqlite(file()).code(), ErrorCode::ConnectFailed);
}

TEST_F(DbSqliteTest, AWriterWaitsForAnotherConnectionsTransaction) {
  Database a, b;
  ASSERT_OK(a.openSqlite(file(), true));
  // No create flag is needed here, as a has already made the file.
  ASSERT_OK(b.openSqlite(file()));
  ASSERT_OK(a.createTable(lineDef()));
  ASSERT_OK(a.begin());
  ASSERT_OK(a.execute("INSERT INTO \"Line\" (\"ItemId\") VALUES (1)"));
  // From here until join() only this thread uses a. The insert through b uses EXPECT_OK, not
  // ASSERT_OK, because an early return would destroy a thread that is still joinable and end the
  // program.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(a.commit().ok());
  });
  // Busy while a holds the lock; the time-out lets b go on once it commits.
  EXPECT_OK(b.execute("INSERT INTO \"Line\" (\"ItemId\") VALUES (2)"));
  release.join();
  ResultSet rs;
  ASSERT_OK(b.query("SELECT count(*) FROM \"Line\"", {}, &rs));
  EXPECT_EQ(rs.rows[0][0].asInt(), 2);
}

}  // namespace
}  // namespace platform::db::testing
