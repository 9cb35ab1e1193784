// How the cursor reads and keeps the keys of its rows: tables keyed by one field, by two,
// or by nothing (the engine's row address), empty values in the index fields, and the set
// read again after writes through other cursors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/key_list.h"
#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One kind of table per case; each has a "Name" field ordered without regard to case
// (empty names first) and a "Tag" telling its rows apart in the expectations.
struct KeyKind {
  const char* label;
  TableDef def;
};

std::vector<KeyKind> keyKinds() {
  const IndexDef byName{"ByName", {"Name"}, false, true};
  return {
      {"OneField",
       {"Keyed",
        {{"ID", FieldType::AutoInc}, {"Name", FieldType::Alpha, 20}, {"Tag", FieldType::Alpha, 10}},
        {},
        {byName}}},
      {"TwoFields",
       {"Pair",
        {{"Site", FieldType::Alpha, 10},
         {"Seq", FieldType::Long},
         {"Name", FieldType::Alpha, 20},
         {"Tag", FieldType::Alpha, 10}},
        {"Site", "Seq"},
        {byName}}},
      {"NoKey",
       {"Loose", {{"Name", FieldType::Alpha, 20}, {"Tag", FieldType::Alpha, 10}}, {}, {byName}}},
  };
}

class DbRowKeysTest : public DbTest {
 protected:
  // Appends a row; for the two-field key, its key comes from `n` and does not follow the
  // order of writing.
  void add(Table& t, const KeyKind& kind, int n, const Value& name, const std::string& tag) {
    ASSERT_OK(t.append());
    if (kind.def.primaryKey.size() == 2) {
      ASSERT_OK(t.setValue("Site", Value(n % 2 ? "b" : "a")));
      ASSERT_OK(t.setValue("Seq", Value(100 - n)));
    }
    ASSERT_OK(t.setValue("Name", name));
    ASSERT_OK(t.setValue("Tag", Value(tag)));
    ASSERT_OK(t.post());
  }

  // Every tag with its record number, as the cursor walks the set.
  static std::vector<std::string> walk(Table& t) {
    std::vector<std::string> out;
    for (auto s = t.first(); s && !t.eof(); s = t.next())
      out.push_back(std::to_string(t.recNo()) + t.field("Tag").asString());
    return out;
  }
};

TEST_P(DbRowKeysTest, EveryKindOfKeyReadsTheSetInIndexOrderEmptyNamesFirst) {
  for (const KeyKind& kind : keyKinds()) {
    SCOPED_TRACE(kind.label);
    ASSERT_OK(db().createTable(kind.def));
    Table t(db());
    ASSERT_OK(t.open(kind.def.name, "ByName"));
    // Written out of order; twins of name and empty names are told apart by the key.
    add(t, kind, 1, Value("bob"), "B1");
    add(t, kind, 2, Value(), "N2");
    add(t, kind, 3, Value("Alice"), "A3");
    add(t, kind, 4, Value("BOB"), "B4");
    add(t, kind, 5, Value(), "N5");
    add(t, kind, 6, Value("alice"), "A6");

    // Twins are ordered by the row identity: on PostgreSQL the key fields (Site, then
    // Seq), elsewhere the order of writing.
    std::vector<std::string> want;
    if (GetParam() == Engine::Postgres && kind.def.primaryKey.size() == 2)
      want = {"0N2", "1N5", "2A6", "3A3", "4B4", "5B1"};
    else
      want = {"0N2", "1N5", "2A3", "3A6", "4B1", "5B4"};
    EXPECT_THAT(walk(t), ElementsAreArray(want));
    EXPECT_EQ(t.recordCount(), 6);

    // Searches land on the row and its place in the set.
    ASSERT_OK(t.findNearest({Value("B")}));
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_EQ(t.field("Tag").asString(), want[4].substr(1));
    ASSERT_TRUE(t.locate("Tag", Value("A6")));
    EXPECT_EQ(t.recNo(), want[2] == "2A6" ? 2 : 3);

    // Rows read by position carry the record of that place.
    std::vector<std::vector<Value>> rows;
    ASSERT_OK(t.readRows(1, 3, &rows));
    ASSERT_EQ(rows.size(), 3u);
    const int tag = t.fieldIndex("Tag");
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i][static_cast<size_t>(tag)].asString(), want[i + 1].substr(1));

    // Deleting a twin leaves the other.
    ASSERT_TRUE(t.locate("Tag", Value("N2")));
    ASSERT_OK(t.remove());
    EXPECT_EQ(t.field("Tag").asString(), "N5");
    EXPECT_EQ(t.recNo(), 0);
    EXPECT_EQ(t.recordCount(), 5);
  }
}

TEST_P(DbRowKeysTest, WritesThroughOtherCursorsShowInOrderWhenTheSetIsReadAgain) {
  for (const KeyKind& kind : keyKinds()) {
    SCOPED_TRACE(kind.label);
    ASSERT_OK(db().createTable(kind.def));
    Table t(db());
    ASSERT_OK(t.open(kind.def.name, "ByName"));
    add(t, kind, 1, Value("b"), "B");
    add(t, kind, 2, Value("d"), "D");
    add(t, kind, 3, Value("f"), "F");
    ASSERT_TRUE(t.locate("Tag", Value("D")));
    int rowsTold = 0;
    t.addListener([&](Table::Change c, int) { rowsTold += c == Table::Change::Rows; });

    // Nothing written: the set is the same and the grids are not told otherwise.
    ASSERT_OK(t.refresh());
    EXPECT_EQ(rowsTold, 0);

    // Another cursor of this connection adds a row before the current one and renames
    // one past it to the front; another connection adds one at the end.
    Table other(db());
    ASSERT_OK(other.open(kind.def.name));
    add(other, kind, 4, Value("c"), "C");
    ASSERT_TRUE(other.locate("Tag", Value("F")));
    ASSERT_OK(other.edit());
    ASSERT_OK(other.setValue("Name", Value("A")));
    ASSERT_OK(other.post());
    auto second = connectAgain();
    Table far(*second);
    ASSERT_OK(far.open(kind.def.name));
    add(far, kind, 5, Value(), "N");

    ASSERT_OK(t.refresh());
    EXPECT_EQ(rowsTold, 1);
    EXPECT_EQ(t.field("Tag").asString(), "D");  // still on its row, now further down
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_THAT(walk(t), ElementsAre("0N", "1F", "2B", "3C", "4D"));

    // A row deleted elsewhere drops out when the cursor reaches it.
    ASSERT_TRUE(far.locate("Tag", Value("C")));
    ASSERT_OK(far.remove());
    ASSERT_OK(t.moveToRow(3));
    EXPECT_EQ(t.field("Tag").asString(), "D");
    EXPECT_EQ(t.recordCount(), 4);
  }
}

INSTANTIATE_ON_BOTH_ENGINES(DbRowKeysTest);

TEST(KeyListTest, KeepsRowsOfItsWidthAndFindsThemInARange) {
  const KeyList keys(2, {Value("a"), Value(1), Value("b"), Value(), Value("a"), Value(1),
                         Value("c")});  // the half row at the end is dropped
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_TRUE(keys[1][1].isNull());
  const std::vector<Value> a1{Value("a"), Value(1)}, bNull{Value("b"), Value()};
  struct Case {
    std::vector<Value> key;
    size_t from, to;
    int found;
  };
  for (const Case& c : std::vector<Case>{{a1, 0, 3, 0},
                                         {a1, 1, 3, 2},
                                         {a1, 1, 2, -1},
                                         {bNull, 0, 3, 1},
                                         {{Value("b"), Value(0)}, 0, 3, -1},
                                         {{Value("a")}, 0, 3, -1},  // not a whole key
                                         {a1, 2, 99, 2}})
    EXPECT_EQ(keys.find(c.key, c.from, c.to), c.found) << c.from << ".." << c.to;

  KeyList fewer = keys;
  fewer.erase(0);
  EXPECT_EQ(fewer.size(), 2u);
  EXPECT_EQ(fewer.find(a1), 1);
  EXPECT_FALSE(fewer == keys);
  // Empty sets are alike whatever the width of their keys; full ones only at one width.
  EXPECT_TRUE(KeyList(1) == KeyList(3));
  EXPECT_FALSE(KeyList(1, {Value(1), Value(2)}) == KeyList(2, {Value(1), Value(2)}));
}

}  // namespace
}  // namespace platform::db::testing
