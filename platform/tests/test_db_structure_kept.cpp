// A connection keeps what the catalogue told it of its tables; every change of structure
// made through it is seen at once, by the description and by the next cursor.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

// False for a missing table as well as for a missing field, so a test that a field is gone must
// also check that the table is there.
bool hasField(const std::optional<TableDef>& def, const char* name) {
  return def && def->field(name) != nullptr;
}

std::string quoted(const char* name) {
  return Database::quote(name);
}

// Like hasField(), gives false when there is no table at all.
bool hasIndex(const std::optional<TableDef>& def, const char* name) {
  return def && std::any_of(def->indexes.begin(), def->indexes.end(),
                            [&](const IndexDef& ix) { return ix.name == name; });
}

class DbStructureKeptTest : public DbTest {
 protected:
  // Line made anew and read through every way the connection keeps it.
  void freshLineReadOnce() {
    // The change tried before may have left the table as Line, renamed it to Row or dropped it, so
    // each name is looked up before it is dropped.
    if (db().tableExists("Line")) ASSERT_OK(db().dropTable("Line"));
    if (db().tableExists("Row")) ASSERT_OK(db().dropTable("Row"));
    ASSERT_OK(db().createTable(lineDef()));
    // These reads give the connection something to keep: that Line exists, that Row does not, the
    // description with its index, and what a cursor needs to open. Without them a change would be
    // seen simply because nothing had been read before it.
    ASSERT_TRUE(db().tableExists("Line"));
    ASSERT_FALSE(db().tableExists("Row"));
    ASSERT_TRUE(hasIndex(db().describeTable("Line"), "ItemId"));
    Table t(db());
    ASSERT_OK(t.open("Line", "ItemId"));
  }
};

// One change and its check, both run on the same connection; `what` names the case in a failure.
struct StructureChange {
  const char* what;
  std::function<Status(Database&)> apply;
  // Whether the connection now tells the change.
  std::function<bool(Database&)> seen;
};

TEST_P(DbStructureKeptTest, EveryChangeThroughTheConnectionIsSeenAtOnce) {
  // Each change starts from a new Line, so the entries do not depend on each other or on their
  // order. They rely on lineDef() giving the field Text and the index ItemId.
  const StructureChange changes[] = {
      {"field added", [](Database& db) { return db.addField("Line", {"Extra", FieldType::Alpha, 5}); },
       [](Database& db) { return hasField(db.describeTable("Line"), "Extra"); }},
      {"field renamed", [](Database& db) { return db.renameField("Line", "Text", "Label"); },
       [](Database& db) {
         const auto def = db.describeTable("Line");
         // Both halves count: an old description would still have Text, and one merely added to
         // would have both names.
         return hasField(def, "Label") && !hasField(def, "Text");
       }},
      {"width changed", [](Database& db) { return db.changeFieldWidth("Line", "Text", 40); },
       [](Database& db) {
         const auto def = db.describeTable("Line");
         return def && def->field("Text") && def->field("Text")->width == 40;
       }},
      {"index made",
       [](Database& db) { return db.createIndex("Line", {"ByText", {"Text"}, false, true}); },
       [](Database& db) { return hasIndex(db.describeTable("Line"), "ByText"); }},
      {"index dropped", [](Database& db) { return db.dropIndex("Line", "ItemId"); },
       [](Database& db) {
         const auto def = db.describeTable("Line");
         // The table must still be described, or hasIndex() would be false for the wrong reason.
         return def && !hasIndex(def, "ItemId");
       }},
      {"table renamed", [](Database& db) { return db.renameTable("Line", "Row"); },
       [](Database& db) {
         // Row was read as absent just before, so that answer has to go along with what was kept
         // of Line.
         return !db.describeTable("Line") && !db.tableExists("Line") &&
                hasField(db.describeTable("Row"), "Text");
       }},
      {"table dropped", [](Database& db) { return db.dropTable("Line"); },
       [](Database& db) { return !db.tableExists("Line") && !db.describeTable("Line"); }},
      {"field added by a statement of the program",
       [](Database& db) {
         // Goes through execute() as plain text, with no call such as addField() to name the table
         // that changes; the kept description must give way all the same.
         return db.execute("ALTER TABLE " + quoted("Line") + " ADD COLUMN " +
                           quoted("Raw") + " INTEGER");
       },
       [](Database& db) { return hasField(db.describeTable("Line"), "Raw"); }},
      {"table dropped by a statement of the program",
       [](Database& db) { return db.execute("DROP TABLE " + quoted("Line")); },
       [](Database& db) { return !db.tableExists("Line") && db.tableNames().empty(); }},
  };
  for (const StructureChange& change : changes) {
    SCOPED_TRACE(change.what);
    // A fatal failure in this helper ends the helper and not the loop; the change below is then
    // still tried.
    freshLineReadOnce();
    ASSERT_OK(change.apply(db()));
    EXPECT_TRUE(change.seen(db()));
  }
}

TEST_P(DbStructureKeptTest, ANewTableIsSeenAfterItsAbsenceWasRead) {
  EXPECT_FALSE(db().tableExists("Line"));
  Table t(db());
  // The absence is now read in two ways, by name and by a cursor. The same cursor is opened again
  // below, so a failed open must not spoil it for later.
  EXPECT_EQ(t.open("Line").code(), ErrorCode::NoSuchTable);
  ASSERT_OK(db().createTable(lineDef()));
  // Created as Line and asked as LINE: table names are matched without regard to case.
  EXPECT_TRUE(db().tableExists("LINE"));
  ASSERT_OK(t.open("Line", "ItemId"));
  EXPECT_TRUE(t.field("Text").isValid());
}

TEST_P(DbStructureKeptTest, ACursorOpenedAfterAChangeHasTheNewFieldsAndIndexes) {
  freshLineReadOnce();
  ASSERT_OK(db().addField("Line", {"Extra", FieldType::Alpha, 5}));
  ASSERT_OK(db().createIndex("Line", {"ByExtra", {"Extra"}, false, false}));
  Table t(db());
  // The description read earlier has neither Extra nor ByExtra, so this open and the write below
  // need the new one.
  ASSERT_OK(t.open("Line", "ByExtra"));
  ASSERT_OK(t.append());
  ASSERT_OK(t.field("Extra").setString("abc"));
  ASSERT_OK(t.post());
  EXPECT_EQ(t.field("Extra").asString(), "abc");
}

TEST_P(DbStructureKeptTest, AChangeRolledBackIsForgotten) {
  freshLineReadOnce();
  ASSERT_OK(db().begin());
  ASSERT_OK(db().addField("Line", {"Extra", FieldType::Alpha, 5}));
  ASSERT_OK(db().createTable(itemDef()));
  // Reading here matters: the connection now holds a description with Extra that is true only
  // inside the transaction, and rollback() has to drop it.
  EXPECT_TRUE(hasField(db().describeTable("Line"), "Extra"));  // seen inside
  EXPECT_TRUE(db().tableExists("Item"));
  ASSERT_OK(db().rollback());
  const auto def = db().describeTable("Line");
  // hasField() would also be false if Line itself were gone, so the table is checked first.
  ASSERT_TRUE(def);
  EXPECT_FALSE(hasField(def, "Extra"));
  EXPECT_FALSE(db().tableExists("Item"));
  Table t(db());
  ASSERT_OK(t.open("Line"));
  EXPECT_FALSE(t.field("Extra").isValid());
}

INSTANTIATE_ON_BOTH_ENGINES(DbStructureKeptTest);

// SQLite counts the changes of structure of every connection to the file: what another
// connection changed is seen too.
TEST(DbStructureKeptSqliteTest, AChangeByAnotherConnectionIsSeen) {
  // Declared before the connections, so it is destroyed after them and the file is closed by the
  // time its directory is removed.
  QTemporaryDir dir;
  const std::filesystem::path file = dir.path().toStdString() + "/vard.sqlite";
  Database mine, other;
  ASSERT_OK(mine.openSqlite(file, true));
  ASSERT_OK(other.openSqlite(file));
  ASSERT_OK(mine.createTable(lineDef()));
  // Leaves `mine` with two answers about to become wrong: Line without Extra, and no Item.
  ASSERT_FALSE(hasField(mine.describeTable("Line"), "Extra"));
  ASSERT_FALSE(mine.tableExists("Item"));
  ASSERT_OK(other.addField("Line", {"Extra", FieldType::Alpha, 5}));
  ASSERT_OK(other.createTable(itemDef()));
  // Nothing was called on `mine` since the changes, so it can learn of them only from the file.
  EXPECT_TRUE(hasField(mine.describeTable("Line"), "Extra"));
  EXPECT_TRUE(mine.tableExists("Item"));
  Table t(mine);
  ASSERT_OK(t.open("Line"));
  EXPECT_TRUE(t.field("Extra").isValid());
}

}  // namespace
}  // namespace platform::db::testing
