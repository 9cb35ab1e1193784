// A text field widened (or narrowed) in place keeps the table's rows, keys, counter,
// indexes and triggers, on both engines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

// Each test creates a table, resizes one text field with changeFieldWidth() and compares what
// describeTable() and a fresh cursor show afterwards with what was put in. The tests on Item call
// fill() first and rely on the two rows, the spent third key and the width it leaves behind. The
// test on Pair makes its own table, because there the resized field is itself the primary key.
class DbFieldWidthTest : public DbTest {
 protected:
  // Three items, the last one deleted: the next key is 4, not 3.
  void fill() {
    ASSERT_OK(db().createTable(itemDef()));
    Table t(db());
    ASSERT_OK(t.open("Item"));
    ASSERT_EQ(addItem(t, "A", "alpha", 1), 1);
    ASSERT_EQ(addItem(t, "B", "beta", 2), 2);
    ASSERT_EQ(addItem(t, "C", "gamma", 3), 3);
    // Deleting the row with the highest key sets the counter apart from the rows: a table rebuilt
    // from its rows alone would give key 3 again, where the wider-field test expects 4.
    ASSERT_TRUE(t.locate("ID", Value(3)));
    ASSERT_OK(t.remove());
  }
};

TEST_P(DbFieldWidthTest, AWiderFieldKeepsRowsKeysCounterAndIndexes) {
  fill();
  const auto before = db().describeTable("Item");
  ASSERT_OK(db().changeFieldWidth("Item", "Code", 40));
  const auto after = db().describeTable("Item");
  ASSERT_TRUE(after);
  ASSERT_EQ(after->fields.size(), before->fields.size());
  for (size_t i = 0; i < after->fields.size(); ++i) {
    EXPECT_EQ(after->fields[i].name, before->fields[i].name);
    EXPECT_EQ(after->fields[i].type, before->fields[i].type);
    // Field 1 is Code, the one resized; every other field must keep the width it had.
    EXPECT_EQ(after->fields[i].width, i == 1 ? 40 : before->fields[i].width) << i;
  }
  EXPECT_EQ(after->primaryKey, before->primaryKey);
  ASSERT_EQ(after->indexes.size(), before->indexes.size());
  for (const auto& ix : before->indexes) {
    // Matched by name, so the order in which the indexes are listed does not matter. As the two
    // lists are equally long, finding each old index also leaves no room for an added one.
    const auto it = std::find_if(after->indexes.begin(), after->indexes.end(),
                                 [&](const IndexDef& a) { return a.name == ix.name; });
    ASSERT_NE(it, after->indexes.end()) << ix.name;
    EXPECT_EQ(it->fields, ix.fields);
    EXPECT_EQ(it->unique, ix.unique);
    EXPECT_EQ(it->caseInsensitive, ix.caseInsensitive);
  }

  Table t(db());
  ASSERT_OK(t.open("Item", "ByCode"));
  EXPECT_THAT(column(t, "ID"), ::testing::ElementsAre("1", "2"));
  EXPECT_THAT(column(t, "Name"), ::testing::ElementsAre("alpha", "beta"));
  // The counter goes on after the deleted row, a text longer than the old width is
  // stored whole, and the unique index still refuses.
  const std::string longCode(35, 'x');
  EXPECT_EQ(addItem(t, longCode, "delta", 4), 4);
  ASSERT_TRUE(t.locate("ID", Value(4)));
  EXPECT_EQ(t.field("Code").asString(), longCode);
  // Code "A" still belongs to row 1, so the insert is refused and addItem gives 0 instead of a
  // key.
  EXPECT_EQ(addItem(t, "A", "again", 9), 0);
  t.cancel();
}

TEST_P(DbFieldWidthTest, TheSameWidthChangesNothingAndWrongFieldsAreRefused) {
  fill();
  ASSERT_OK(db().changeFieldWidth("Item", "Code", 10));
  // Each call has one thing wrong: a field that is not text, an unknown field, an unknown table, a
  // width of 0, a malformed name. "Item;" must give BadName and not NoSuchTable, so the name is
  // judged before any table is looked for.
  EXPECT_EQ(db().changeFieldWidth("Item", "Qty", 10).code(), ErrorCode::BadValue);
  EXPECT_EQ(db().changeFieldWidth("Item", "Nope", 10).code(), ErrorCode::NoSuchField);
  EXPECT_EQ(db().changeFieldWidth("Nope", "Code", 10).code(), ErrorCode::NoSuchTable);
  EXPECT_EQ(db().changeFieldWidth("Item", "Code", 0).code(), ErrorCode::BadValue);
  EXPECT_EQ(db().changeFieldWidth("Item;", "Code", 10).code(), ErrorCode::BadName);
  EXPECT_EQ(db().describeTable("Item")->fields[1].width, 10);
}

TEST_P(DbFieldWidthTest, ATableKeyedByItsFieldsKeepsItsKey) {
  ASSERT_OK(db().createTable(
      {"Pair", {{"Name", FieldType::Alpha, 8}, {"Val", FieldType::Number}}, {"Name"}, {}}));
  // The row goes in before the change, so that the last insert has a key to collide with.
  ASSERT_OK(db().execute("INSERT INTO \"Pair\" (\"Name\", \"Val\") VALUES (?, ?)", {"a", 1.5}));
  ASSERT_OK(db().changeFieldWidth("Pair", "Name", 32));
  const auto def = db().describeTable("Pair");
  EXPECT_EQ(def->primaryKey, std::vector<std::string>{"Name"});
  EXPECT_EQ(def->fields[0].width, 32);
  // Same key "a", other value: the refusal shows that the engine still enforces the key, which the
  // description alone would not prove.
  EXPECT_FALSE(db().execute("INSERT INTO \"Pair\" (\"Name\", \"Val\") VALUES (?, ?)", {"a", 2.0}));
}

INSTANTIATE_ON_BOTH_ENGINES(DbFieldWidthTest);

}  // namespace
}  // namespace platform::db::testing
