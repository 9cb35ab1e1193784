// The table cursor: order, narrowing, navigation and searching, on both engines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each test an Item table with five known rows and an empty Line table. The tests rely on
// these values: C1 bob 3, C2 Alfred 1, C3 Émile 2, C4 alice 2, C5 Zoé 1, with IDs 1 to 5 in that
// order. The rows go in through a local Table, so each test opens its own cursors and starts on
// the first row.
class DbCursorTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns to this point; without the check
    // the tables would be created on a database that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_OK(db().createTable(itemDef()));
    ASSERT_OK(db().createTable(lineDef()));
    Table t(db());
    ASSERT_OK(t.open("Item"));
    // Keys 1..5 in this order.
    for (const auto& [code, name, qty] :
         std::vector<std::tuple<const char*, const char*, int>>{{"C1", "bob", 3},
                                                                {"C2", "Alfred", 1},
                                                                {"C3", "Émile", 2},
                                                                {"C4", "alice", 2},
                                                                {"C5", "Zoé", 1}})
      ASSERT_NE(addItem(t, code, name, qty), 0);
  }
};

TEST_P(DbCursorTest, NavigationWalksTheSetAndSetsEofAndBof) {
  Table t(db());
  ASSERT_OK(t.open("Item"));
  EXPECT_EQ(t.recordCount(), 5);
  // A freshly opened set is on its first row with bof already true; bof does not wait for a step
  // before that row.
  EXPECT_TRUE(t.bof());
  EXPECT_FALSE(t.eof());
  EXPECT_EQ(t.field("Code").asString(), "C1");
  ASSERT_OK(t.next());
  EXPECT_FALSE(t.bof());
  EXPECT_EQ(t.field("Code").asString(), "C2");
  ASSERT_OK(t.last());
  // last() sets eof while the cursor stands on a real row, so eof does not mean that there is no
  // row to read.
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.field("Code").asString(), "C5");
  ASSERT_OK(t.next());  // past the end: stays on the last row
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.field("Code").asString(), "C5");
  ASSERT_OK(t.prior());
  EXPECT_FALSE(t.eof());
  // The step past the end did not count: one prior() from C5 reaches C4 at once.
  EXPECT_EQ(t.field("Code").asString(), "C4");
  // recNo counts from zero, so the fourth row is 3.
  EXPECT_EQ(t.recNo(), 3);
  ASSERT_OK(t.first());
  ASSERT_OK(t.prior());
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.field("Code").asString(), "C1");
  EXPECT_THAT(column(t, "Code"), ElementsAre("C1", "C2", "C3", "C4", "C5"));
}

TEST_P(DbCursorTest, AnEmptySetIsAtBothEndsAndReadsNull) {
  Table t(db());
  ASSERT_OK(t.open("Line"));
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
  EXPECT_TRUE(t.isEmpty());
  EXPECT_EQ(t.recordCount(), 0);
  EXPECT_TRUE(t.field("Text").isNull());
  EXPECT_EQ(t.field("ItemId").asInt(), 0);
  // Reading an empty set is harmless and gives null or 0, but edit and remove need a current row
  // and report NoRecord.
  EXPECT_EQ(t.edit().code(), ErrorCode::NoRecord);
  EXPECT_EQ(t.remove().code(), ErrorCode::NoRecord);
}

TEST_P(DbCursorTest, AnIndexGivesTheOrder) {
  Table t(db());
  ASSERT_OK(t.open("Item", "ByName"));
  // Case- and accent-blind: "alice" next to "Alfred", "Émile" among the E's.
  EXPECT_THAT(column(t, "Name"), ElementsAre("Alfred", "alice", "bob", "Émile", "Zoé"));
  ASSERT_OK(t.setIndexName("Qty Name"));
  // Quantity first, then name: (1, Alfred), (1, Zoé), (2, alice), (2, Émile), (3, bob).
  EXPECT_THAT(column(t, "Code"), ElementsAre("C2", "C5", "C4", "C3", "C1"));
  ASSERT_OK(t.setIndexFields({"Qty"}));
  EXPECT_THAT(t.indexFields(), ElementsAre("Qty"));
  // Only the quantities are compared, as this index says nothing about the order of rows with
  // equal Qty.
  EXPECT_THAT(column(t, "Qty"), ElementsAre("1", "1", "2", "2", "3"));
  ASSERT_OK(t.setIndexName(""));
  EXPECT_THAT(column(t, "Code"), ElementsAre("C1", "C2", "C3", "C4", "C5"));
  // Index names are found without regard to case; a field stands for its own index.
  ASSERT_OK(t.setIndexName("byname"));
  ASSERT_OK(t.setIndexName("Price"));
  EXPECT_EQ(t.setIndexName("NoSuchIndex").code(), ErrorCode::NoSuchIndex);
}

TEST_P(DbCursorTest, OpeningOnFieldsTakesTheCollationOfTheirIndex) {
  Table t(db());
  // No index is named, yet alice still sorts before bob and Émile before Zoé, as under ByName; the
  // order comes from the fields alone.
  ASSERT_OK(t.openOnFields("Item", {"Name"}));
  EXPECT_THAT(column(t, "Name"), ElementsAre("Alfred", "alice", "bob", "Émile", "Zoé"));
  EXPECT_EQ(t.openOnFields("Item", {"Nope"}).code(), ErrorCode::NoSuchField);
}

TEST_P(DbCursorTest, AFilterKeepsTheRowsOfAllItsConditions) {
  using Op = Condition::Op;
  Table t(db());
  ASSERT_OK(t.open("Item"));
  {  // a null name, which NotEqual keeps as the old filters did
    // This sixth row, C6 with quantity 5 and no name, takes part in all the cases below.
    ASSERT_OK(t.append());
    ASSERT_OK(t.field("Code").setString("C6"));
    ASSERT_OK(t.field("Qty").setInt(5));
    ASSERT_OK(t.post());
  }
  struct Case {
    const char* what;
    std::vector<Condition> conditions;
    std::vector<std::string> codes;
  };
  // Conditions are joined by AND: quantity at least 2 and below 5 keeps C1 (3), C3 (2) and C4 (2)
  // but drops C6 (5). The optional fourth member makes a comparison blind to case and to accents,
  // so "emile" finds Émile.
  const std::vector<Case> cases = {
      {"equal", {{"Qty", Op::Equal, 2}}, {"C3", "C4"}},
      {"a number given as text", {{"Qty", Op::Equal, "2"}}, {"C3", "C4"}},
      {"two conditions",
       {{"Qty", Op::GreaterOrEqual, 2}, {"Qty", Op::Less, 5}},
       {"C1", "C3", "C4"}},
      {"not equal keeps empty fields",
       {{"Name", Op::NotEqual, "bob"}},
       {"C2", "C3", "C4", "C5", "C6"}},
      {"is null", {{"Name", Op::IsNull, {}}}, {"C6"}},
      {"not null", {{"Name", Op::NotNull, {}}, {"Qty", Op::Equal, 1}}, {"C2", "C5"}},
      {"case-blind", {{"Name", Op::Equal, "BOB", true}}, {"C1"}},
      {"case matters by default", {{"Name", Op::Equal, "BOB"}}, {}},
      {"accent-blind", {{"Name", Op::Equal, "emile", true}}, {"C3"}},
      {"field name in any case", {{"qty", Op::Greater, 2}}, {"C1", "C6"}},
  };
  for (const Case& c : cases) {
    // Each setFilter replaces the one before it, so the cases do not add up.
    ASSERT_OK(t.setFilter(c.conditions));
    EXPECT_EQ(column(t, "Code"), c.codes) << c.what;
    EXPECT_EQ(t.recordCount(), static_cast<int>(c.codes.size())) << c.what;
  }
  ASSERT_OK(t.clearFilter());
  EXPECT_EQ(t.recordCount(), 6);
  // A filter that cannot be applied is refused when it is set: an unknown field and a value that
  // does not convert to the field's type give different codes.
  EXPECT_EQ(t.setFilter({{"Nope", Op::Equal, 1}}).code(), ErrorCode::NoSuchField);
  EXPECT_EQ(t.setFilter({{"Qty", Op::Equal, "two"}}).code(), ErrorCode::BadValue);
}

TEST_P(DbCursorTest, ARangeBoundsTheLeadingIndexFields) {
  Table t(db());
  ASSERT_OK(t.open("Item", "Qty Name"));
  struct Case {
    const char* what;
    std::vector<Value> start, end;
    std::vector<std::string> codes;
  };
  // A bound on two fields is compared as one key, not field by field. From (1, "B") to (2, "b"),
  // Zoé is kept although it sorts after "b", because (1, Zoé) comes before any key that starts
  // with 2; (1, Alfred) is too low and (2, Émile) too high. Text bounds are converted to the
  // field's type, and "2,0" with a decimal comma reads as 2.
  const std::vector<Case> cases = {
      {"one field, one value", {2}, {2}, {"C4", "C3"}},
      {"one field, a span", {1}, {2}, {"C2", "C5", "C4", "C3"}},
      {"two fields", {1, "B"}, {2, "b"}, {"C5", "C4"}},  // (1,"Zoé") .. (2,"alice")
      {"nothing between", {4}, {9}, {}},
      {"bounds given as text", {"2"}, {"2,0"}, {"C4", "C3"}},
  };
  for (const Case& c : cases) {
    ASSERT_OK(t.setRange(c.start, c.end));
    EXPECT_EQ(column(t, "Code"), c.codes) << c.what;
  }
  ASSERT_OK(t.cancelRange());
  EXPECT_EQ(t.recordCount(), 5);
  // The index has two fields, so a bound of three values is refused.
  EXPECT_EQ(t.setRange({1, "a", 3}, {1, "a", 3}).code(), ErrorCode::BadValue);
}

TEST_P(DbCursorTest, ARangeOnACaseBlindIndexIsCaseBlind) {
  Table t(db());
  ASSERT_OK(t.open("Item", "ByName"));
  ASSERT_OK(t.setRange({"ALICE"}, {"BOB"}));
  // Alfred also begins with "al" but sorts before "alice", so it falls below the lower bound.
  EXPECT_THAT(column(t, "Name"), ElementsAre("alice", "bob"));
}

TEST_P(DbCursorTest, ADetailFollowsItsMaster) {
  Table items(db()), lines(db());
  ASSERT_OK(items.open("Item"));
  ASSERT_OK(lines.open("Line", "ItemId"));
  // From here on, lines holds only the rows whose ItemId equals the ID of the current row of
  // items. No call on lines is needed when items moves.
  ASSERT_OK(lines.setMaster(&items, {"ID"}, {"ItemId"}));
  EXPECT_TRUE(lines.isEmpty());
  // A new line takes the master's key.
  for (const char* text : {"first", "second"}) {
    ASSERT_OK(lines.append());
    // The master's key is filled in by append itself, before any post.
    EXPECT_EQ(lines.field("ItemId").asInt(), 1);
    ASSERT_OK(lines.field("Text").setString(text));
    ASSERT_OK(lines.post());
  }
  ASSERT_OK(items.next());
  EXPECT_TRUE(lines.isEmpty());
  ASSERT_OK(lines.append());
  ASSERT_OK(lines.field("Text").setString("of two"));
  ASSERT_OK(lines.post());
  ASSERT_OK(items.first());
  EXPECT_THAT(column(lines, "Text"), ElementsAre("first", "second"));
  EXPECT_TRUE(items.locate("Code", "C2"));
  EXPECT_THAT(column(lines, "Text"), ElementsAre("of two"));
  // A master in insert state has no lines; closed, neither.
  ASSERT_OK(items.append());
  // A row being inserted has no key yet, so no line can belong to it.
  EXPECT_TRUE(lines.isEmpty());
  items.cancel();
  // cancel() puts items back on C2, whose single line shows again.
  EXPECT_EQ(lines.recordCount(), 1);
  items.close();
  EXPECT_TRUE(lines.isEmpty());
  // Unlinked, the detail shows every line.
  ASSERT_OK(lines.setMaster(nullptr, {}, {}));
  // Two lines of item 1 and one of item 2.
  EXPECT_EQ(lines.recordCount(), 3);
}

TEST_P(DbCursorTest, AMasterChainFollowsDownTwoLevels) {
  ASSERT_OK(db().createTable({"Sub",
                              {{"ID", FieldType::AutoInc}, {"LineId", FieldType::Long}},
                              {},
                              {{"LineId", {"LineId"}, false, false}}}));
  Table items(db()), lines(db()), subs(db());
  ASSERT_OK(items.open("Item"));
  ASSERT_OK(lines.open("Line", "ItemId"));
  ASSERT_OK(subs.open("Sub", "LineId"));
  ASSERT_OK(lines.setMaster(&items, {"ID"}, {"ItemId"}));
  ASSERT_OK(subs.setMaster(&lines, {"ID"}, {"LineId"}));
  ASSERT_OK(lines.append());
  // Nothing is set by hand: the key copied from the master is enough for the line, and likewise
  // for the sub below.
  ASSERT_OK(lines.post());
  ASSERT_OK(subs.append());
  ASSERT_OK(subs.post());
  EXPECT_EQ(subs.recordCount(), 1);
  ASSERT_OK(items.next());  // item 2 has no line, so its line has no sub
  EXPECT_TRUE(lines.isEmpty());
  // A detail whose master is itself an empty detail shows no rows, rather than all of them.
  EXPECT_TRUE(subs.isEmpty());
  ASSERT_OK(items.first());
  EXPECT_EQ(subs.recordCount(), 1);
  // subs already follows lines, so making lines follow subs would close a circle.
  EXPECT_EQ(lines.setMaster(&subs, {"ID"}, {"ID"}).code(), ErrorCode::BadValue);  // a loop
}

// A master read again on the same row, or found again, leaves its detail where it was,
// as the old tables did; a write through this database makes the detail read its rows
// again from the first, and rows committed elsewhere show at the detail's own reads.
TEST_P(DbCursorTest, ADetailStaysOnItsRowWhileItsMasterStaysOnTheSameKey) {
  // writer is not linked to items, so it gets no key from a master and addLine has to give ItemId
  // itself.
  Table items(db()), lines(db()), writer(db());
  ASSERT_OK(items.open("Item"));
  ASSERT_OK(lines.open("Line", "ItemId"));
  ASSERT_OK(writer.open("Line"));
  ASSERT_OK(lines.setMaster(&items, {"ID"}, {"ItemId"}));
  for (const char* text : {"first", "second", "third"}) {
    ASSERT_OK(lines.append());
    ASSERT_OK(lines.field("Text").setString(text));
    ASSERT_OK(lines.post());
  }
  // A failed ASSERT in here leaves only the lambda, and the test goes on. The status of setValues
  // is handed to postOrCancel together with the pending row.
  auto addLine = [](Table& t, int64_t item, const char* text) {
    ASSERT_OK(t.append());
    ASSERT_OK(t.postOrCancel(t.setValues({{"ItemId", Value(item)}, {"Text", Value(text)}})));
  };
  ASSERT_OK(lines.first());
  ASSERT_OK(lines.next());
  ASSERT_EQ(lines.field("Text").asString(), "second");

  ASSERT_OK(items.refresh());
  // The key of the master is still 1, so the detail neither reads its rows again nor moves.
  EXPECT_EQ(lines.field("Text").asString(), "second");
  EXPECT_TRUE(items.locate("Code", "C1"));
  EXPECT_EQ(lines.field("Text").asString(), "second");
  EXPECT_EQ(lines.recNo(), 1);

  // Written through another cursor of this database: read again, from the first row.
  addLine(writer, 1, "fourth");
  ASSERT_OK(items.refresh());
  EXPECT_EQ(lines.field("Text").asString(), "first");
  EXPECT_EQ(lines.recordCount(), 4);

  // Committed through another connection: the detail shows it when it reads its rows.
  auto other = connectAgain();
  Table far(*other);
  ASSERT_OK(far.open("Line"));
  addLine(far, 1, "fifth");
  ASSERT_OK(lines.next());
  // The fifth line came through another connection, so this refresh of the master does not make
  // lines start again: it stays on "second". Only its own refresh brings the new row in, and that
  // keeps the place too.
  ASSERT_OK(items.refresh());
  EXPECT_EQ(lines.field("Text").asString(), "second");
  ASSERT_OK(lines.refresh());
  EXPECT_EQ(lines.field("Text").asString(), "second");
  EXPECT_EQ(lines.recordCount(), 5);
  EXPECT_THAT(column(lines, "Text"), ElementsAre("first", "second", "third", "fourth", "fifth"));

  // Another master and back: the first row of each.
  ASSERT_OK(lines.last());
  ASSERT_OK(items.next());
  EXPECT_TRUE(lines.isEmpty());
  ASSERT_OK(items.first());
  EXPECT_EQ(lines.field("Text").asString(), "first");
}

// A refresh of a set held whole stays on its row, at its new place, whatever was
// committed before it; a row gone gives its place to the next one.
TEST_P(DbCursorTest, ARefreshOfASmallSetStaysOnItsRowAtItsNewPlace) {
  Table t(db());
  ASSERT_OK(t.open("Item", "ByName"));
  ASSERT_TRUE(t.locate("Code", "C1"));  // bob: Alfred, alice, bob, Émile, Zoé
  ASSERT_EQ(t.recNo(), 2);
  auto other = connectAgain();
  Table o(*other);
  ASSERT_OK(o.open("Item"));
  ASSERT_NE(addItem(o, "C6", "Aaron", 1), 0);
  ASSERT_NE(addItem(o, "C7", "Yves", 1), 0);
  ASSERT_OK(t.refresh());
  EXPECT_EQ(t.field("Code").asString(), "C1");
  // Aaron sorts before bob and moves him from 2 to 3; Yves sorts after him and only raises the
  // count to 7.
  EXPECT_EQ(t.recNo(), 3);
  EXPECT_EQ(t.recordCount(), 7);
  // Held whole now, and read again whole.
  ASSERT_NE(addItem(o, "C8", "Abel", 1), 0);
  ASSERT_OK(t.refresh());
  EXPECT_EQ(t.field("Code").asString(), "C1");
  // Abel comes second, after Aaron, so bob moves down one more place.
  EXPECT_EQ(t.recNo(), 4);
  EXPECT_EQ(t.recordCount(), 8);
  ASSERT_OK(t.prior());
  EXPECT_EQ(t.field("Code").asString(), "C4");
  // Back onto bob, so that the row removed next is the one t stands on.
  ASSERT_OK(t.next());
  ASSERT_TRUE(o.locate("Code", "C1"));
  ASSERT_OK(o.remove());
  ASSERT_OK(t.refresh());
  EXPECT_EQ(t.field("Code").asString(), "C3");  // Émile, next after bob
  // Émile stood at 5 and takes bob's place 4 now that he is gone.
  EXPECT_EQ(t.recNo(), 4);
  EXPECT_EQ(t.recordCount(), 7);
}

TEST_P(DbCursorTest, LocateFindsTheFirstMatchInTheCurrentOrder) {
  Table t(db());
  ASSERT_OK(t.open("Item", "ByName"));
  struct Case {
    const char* what;
    std::vector<std::string> fields;
    std::vector<Value> values;
    bool caseInsensitive, partial;
    const char* code;  // nullptr: not found
  };
  // The expected row is the first match in ByName order, not in key order: "Al" finds Alfred
  // before alice, and quantity 2 finds alice (C4) before Émile (C3).
  const std::vector<Case> cases = {
      {"exact text", {"Name"}, {"bob"}, false, false, "C1"},
      {"case differs", {"Name"}, {"BOB"}, false, false, nullptr},
      {"case-blind", {"Name"}, {"BOB"}, true, false, "C1"},
      {"accent-blind", {"Name"}, {"ZOE"}, true, false, "C5"},
      {"beginning", {"Name"}, {"Al"}, false, true, "C2"},
      {"beginning, case-blind", {"Name"}, {"AL"}, true, true, "C2"},
      {"beginning, accented", {"Name"}, {"em"}, true, true, "C3"},
      {"beginning too long", {"Name"}, {"bobby"}, false, true, nullptr},
      {"number", {"Qty"}, {2}, false, false, "C4"},  // alice before Émile
      {"two fields", {"Qty", "Name"}, {2, "émile"}, true, false, "C3"},
      {"field name in any case", {"code"}, {"C5"}, false, false, "C5"},
      {"empty value finds empty fields", {"Price"}, {Value()}, false, false, "C2"},
  };
  for (const Case& c : cases) {
    ASSERT_OK(t.first());
    // Starting on the second row shows two things: a match on the first row, such as C2, is still
    // found, so the search does not begin at the cursor; and a failed search leaves the cursor on
    // C4.
    ASSERT_OK(t.next());  // on "alice"
    const bool found = t.locate(c.fields, c.values, c.caseInsensitive, c.partial);
    EXPECT_EQ(found, c.code != nullptr) << c.what;
    EXPECT_EQ(t.field("Code").asString(), c.code ? c.code : "C4") << c.what << ": moved";
  }
  EXPECT_FALSE(t.locate("Nope", 1));
  // locate returns false for a wrong field name just as for no match; only lastStatus tells the
  // two apart.
  EXPECT_EQ(t.lastStatus().code(), ErrorCode::NoSuchField);
}

TEST_P(DbCursorTest, LocateStaysInsideTheFilter) {
  Table t(db());
  ASSERT_OK(t.open("Item"));
  ASSERT_OK(t.setFilter({{"Qty", Condition::Op::Equal, 1}}));
  // C1 is in the table, but its quantity is 3 and the filter keeps only C2 and C5.
  EXPECT_FALSE(t.locate("Code", "C1"));
  EXPECT_TRUE(t.locate("Code", "C5"));
  EXPECT_EQ(t.recNo(), 1);
}

TEST_P(DbCursorTest, FindKeyMatchesTheIndexFieldsAsTheIndexCompares) {
  Table t(db());
  ASSERT_OK(t.open("Item", "ByName"));
  EXPECT_TRUE(t.findKey({"ÉMILE"}));  // the index ignores case and accents
  EXPECT_EQ(t.field("Code").asString(), "C3");
  EXPECT_FALSE(t.findKey({"Emil"}));  // whole value only
  ASSERT_OK(t.setIndexName("ByCode"));
  EXPECT_FALSE(t.findKey({"c2"}));  // this one keeps case
  EXPECT_TRUE(t.findKey({"C2"}));
  ASSERT_OK(t.setIndexName("Qty Name"));
  EXPECT_TRUE(t.findKey({2}));  // leading field only
  // Both C4 and C3 have quantity 2; the name, second in the index, puts alice first.
  EXPECT_EQ(t.field("Code").asString(), "C4");
  EXPECT_TRUE(t.findKey({2, "Émile"}));
  EXPECT_EQ(t.field("Code").asString(), "C3");
  // Too many values give a plain false here, where setRange and findNearest report BadValue.
  EXPECT_FALSE(t.findKey({1, "x", 3}));
}

TEST_P(DbCursorTest, FindNearestGoesToTheFirstRowNotBeforeTheKey) {
  Table t(db());
  ASSERT_OK(t.open("Item", "ByName"));  // Alfred, alice, bob, Émile, Zoé
  struct Case {
    const char* index;
    std::vector<Value> key;
    const char* code;
  };
  // The key is compared as the index orders its rows. With (2, "b"), alice is before the key and
  // Émile is the first row after it; with (1, "zz"), even Zoé is before the key, so the first row
  // of quantity 2 is taken.
  const std::vector<Case> cases = {
      {"ByName", {"AL"}, "C2"},           // blind to case, as the index
      {"ByName", {"ALI"}, "C4"},
      {"ByName", {"c"}, "C3"},            // between bob and Émile
      {"ByName", {"EMILE"}, "C3"},        // blind to accents
      {"ByName", {"zz"}, "C5"},           // past the end: the last row
      {"ByName", {Value()}, "C2"},        // an empty key comes before every name
      {"ByCode", {"C25"}, "C3"},
      {"Qty Name", {2}, "C4"},            // leading field only
      {"Qty Name", {2, "b"}, "C3"},       // then the name
      {"Qty Name", {1, "zz"}, "C4"},      // past every qty-1 row
  };
  for (const Case& c : cases) {
    ASSERT_OK(t.setIndexName(c.index));
    // last() sets eof, so the check below shows that findNearest clears it, even for "zz", which
    // ends on the last row.
    ASSERT_OK(t.last());
    ASSERT_TRUE(t.findNearest(c.key).ok()) << c.index;
    EXPECT_EQ(t.field("Code").asString(), c.code) << c.index;
    EXPECT_FALSE(t.eof()) << c.index;
  }
  EXPECT_EQ(t.findNearest({1, "x", 3}).code(), ErrorCode::BadValue);
  // The last case left "Qty Name" as the index, so the text would have to convert to a quantity.
  EXPECT_EQ(t.findNearest({"not a number"}).code(), ErrorCode::BadValue);
}

TEST_P(DbCursorTest, FindNearestStaysInsideTheSetAndSeesRowsWrittenElsewhere) {
  Table t(db());
  ASSERT_OK(t.open("Item", "ByName"));
  ASSERT_OK(t.setFilter({{"Qty", Condition::Op::Equal, 2}}));  // alice, Émile
  ASSERT_OK(t.findNearest({"B"}));
  // bob is the nearest name in the table, but his quantity is 3 and the filter hides him; Émile is
  // the next row of the set.
  EXPECT_EQ(t.field("Code").asString(), "C3");
  EXPECT_EQ(t.recNo(), 1);
  auto other = connectAgain();
  Table o(*other);
  ASSERT_OK(o.open("Item"));
  ASSERT_NE(addItem(o, "C9", "Bruno", 2), 0);
  // No refresh is needed: findNearest sees the committed row, and the set becomes alice, Bruno,
  // Émile.
  ASSERT_OK(t.findNearest({"B"}));
  EXPECT_EQ(t.field("Code").asString(), "C9");
  EXPECT_EQ(t.recNo(), 1);
  EXPECT_EQ(t.recordCount(), 3);
  Table empty(db());
  ASSERT_OK(empty.open("Line"));
  // On an empty set the call succeeds without finding a row; eof tells the caller so.
  ASSERT_OK(empty.findNearest({1}));
  EXPECT_TRUE(empty.eof());
  EXPECT_TRUE(empty.field("ID").isNull());
}

TEST_P(DbCursorTest, RowsWrittenByAnotherConnectionShowAfterFirstOrRefresh) {
  Table t(db());
  ASSERT_OK(t.open("Item"));
  auto other = connectAgain();
  Table o(*other);
  ASSERT_OK(o.open("Item"));
  ASSERT_NE(addItem(o, "C9", "new", 9), 0);
  // t still answers from what it read before the other connection wrote.
  EXPECT_EQ(t.recordCount(), 5);
  ASSERT_OK(t.refresh());
  EXPECT_EQ(t.recordCount(), 6);
  // A row deleted elsewhere is skipped when the cursor reaches it.
  ASSERT_OK(o.last());
  ASSERT_OK(o.remove());
  ASSERT_OK(t.last());
  EXPECT_EQ(t.field("Code").asString(), "C5");
  ASSERT_OK(t.first());
  ASSERT_OK(t.next());
  // t stands on C2 when the row after it, C3, is deleted through o.
  ASSERT_TRUE(o.locate("Code", "C3"));
  ASSERT_OK(o.remove());
  ASSERT_OK(t.next());
  EXPECT_EQ(t.field("Code").asString(), "C4");
  // C1, C2, C4 and C5 are left.
  EXPECT_EQ(t.recordCount(), 4);
}

TEST_P(DbCursorTest, NamesThatAreNotIdentifiersAreRefused) {
  Table t(db());
  // A malformed name gives BadName, while a well-formed name with no table behind it gives
  // NoSuchTable.
  for (const char* name : {"Item; DROP TABLE Item", "It\"em", "", "1Item", "Item--"})
    EXPECT_EQ(t.open(name).code(), ErrorCode::BadName) << name;
  EXPECT_EQ(t.open("Nothing").code(), ErrorCode::NoSuchTable);
  ASSERT_OK(t.open("item"));  // tables are found without regard to case
  // The name comes back as the table was created, not as the caller typed it.
  EXPECT_EQ(t.tableName(), "Item");
}

// A TEST_P runs only for the parameters it is instantiated with; without this line none of the
// tests above would run.
INSTANTIATE_ON_BOTH_ENGINES(DbCursorTest);

}  // namespace
}  // namespace platform::db::testing
