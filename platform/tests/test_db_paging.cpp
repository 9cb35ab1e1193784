// The table cursor on large sets: it walks, jumps, counts and places its rows as a plain
// query orders them, holding a few pages of keys only, while other cursors and other
// connections add and delete rows; on both engines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

constexpr int kRows = 10000;
// What a walking cursor may hold: a few pages of keys.
constexpr size_t kHeldWhileWalking = 3 * Table::kPageRows;

class DbPagingTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_OK(db().createTable(itemDef()));
  }

  // `rows` items in one statement, codes C000001.. in the order written. With `mixed`,
  // names repeat, differ in case only or are empty, and some quantities are empty;
  // otherwise names are N000001.. and quantities the number.
  void fill(int rows, bool mixed) {
    const std::string name = mixed ? "CASE x % 7 WHEN 0 THEN NULL WHEN 1 THEN 'n' || (x % 500) "
                                     "ELSE 'N' || (x % 500) END"
                                   : "'N' || substr(CAST(1000000 + x AS VARCHAR(7)), 2)";
    const std::string qty = mixed ? "CASE WHEN x % 11 = 0 THEN NULL ELSE x % 37 END" : "x";
    ASSERT_OK(db().execute(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
        "INSERT INTO \"Item\" (\"Code\", \"Name\", \"Qty\") "
        "SELECT 'C' || substr(CAST(1000000 + x AS VARCHAR(7)), 2), " +
            name + ", " + qty + " FROM n",
        {rows}));
  }

  // Every code in the order given, as a plain query reads it through another connection.
  std::vector<std::string> codesInOrder(const std::string& orderBy) {
    auto other = connectAgain();
    ResultSet rs;
    EXPECT_OK(other->query("SELECT \"Code\" FROM \"Item\" ORDER BY " + orderBy, {}, &rs));
    std::vector<std::string> codes;
    for (const auto& r : rs.rows) codes.push_back(r[0].asString());
    return codes;
  }

  static int placeOf(const std::vector<std::string>& codes, const std::string& code) {
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
  }

  // The code and the name `fill` gives item n (unmixed): C000042, N000042.
  static std::string code(int n) { return numbered('C', n); }
  static std::string name(int n) { return numbered('N', n); }
  static std::string numbered(char letter, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%06d", letter, n);
    return std::string(buf);
  }

  // Removes the item of that code through the given cursor.
  static void removeCode(Table& t, const std::string& code) {
    ASSERT_TRUE(t.locate("Code", Value(code))) << code;
    ASSERT_OK(t.remove());
  }
};

constexpr const char* kByNameOrder = "\"Name\" COLLATE vard_ci NULLS FIRST, \"ID\"";

TEST_P(DbPagingTest, WalkingTenThousandRowsFollowsAPlainQuerysOrderInEveryIndex) {
  fill(kRows, true);
  struct Order {
    const char* index;
    std::string orderBy;
  };
  for (const Order& o : {Order{"ByName", kByNameOrder},
                         Order{"Qty Name", "\"Qty\" NULLS FIRST, \"Name\" NULLS FIRST, \"ID\""},
                         Order{"", "\"ID\""}}) {
    SCOPED_TRACE(o.index);
    const std::vector<std::string> want = codesInOrder(o.orderBy);
    ASSERT_EQ(want.size(), static_cast<size_t>(kRows));
    Table t(db());
    ASSERT_OK(t.open("Item", o.index));
    EXPECT_EQ(t.recordCount(), kRows);

    // Forward from the first row: every row in order, at its place.
    std::vector<std::string> walked;
    size_t mostHeld = 0;
    ASSERT_OK(t.first());
    while (!t.eof()) {
      ASSERT_EQ(t.recNo(), static_cast<int>(walked.size()));
      walked.push_back(t.field("Code").asString());
      mostHeld = std::max(mostHeld, t.heldKeys());
      ASSERT_OK(t.next());
    }
    EXPECT_EQ(walked, want);
    EXPECT_LE(mostHeld, kHeldWhileWalking);
    EXPECT_EQ(t.field("Code").asString(), want.back());  // past the end: on the last row

    // Backward from the last row.
    walked.clear();
    ASSERT_OK(t.last());
    while (!t.bof()) {
      ASSERT_EQ(t.recNo(), kRows - 1 - static_cast<int>(walked.size()));
      walked.push_back(t.field("Code").asString());
      mostHeld = std::max(mostHeld, t.heldKeys());
      ASSERT_OK(t.prior());
    }
    std::reverse(walked.begin(), walked.end());
    EXPECT_EQ(walked, want);
    EXPECT_LE(mostHeld, kHeldWhileWalking);

    // Jumps, one after another from the first row; past an end, the row at that end.
    struct Jump {
      int by, at;
      bool eof, bof;
    };
    ASSERT_OK(t.first());
    for (const Jump& j : {Jump{1234, 1234, false, false}, Jump{-500, 734, false, false},
                          Jump{0, 734, false, false}, Jump{9265, kRows - 1, false, false},
                          Jump{1, kRows - 1, true, false}, Jump{-kRows + 1, 0, false, false},
                          Jump{-3, 0, false, true}, Jump{250, 250, false, false}}) {
      ASSERT_OK(t.moveBy(j.by));
      EXPECT_EQ(t.recNo(), j.at) << "by " << j.by;
      EXPECT_EQ(t.field("Code").asString(), want[static_cast<size_t>(j.at)]) << "by " << j.by;
      EXPECT_EQ(t.eof(), j.eof) << "by " << j.by;
      EXPECT_EQ(t.bof(), j.bof) << "by " << j.by;
      EXPECT_LE(t.heldKeys(), kHeldWhileWalking);
    }
    // A search lands on the row; its place is counted when asked.
    ASSERT_TRUE(t.locate("Code", Value(want[6789])));
    EXPECT_EQ(t.recNo(), 6789);
    ASSERT_OK(t.prior());
    EXPECT_EQ(t.field("Code").asString(), want[6788]);
    EXPECT_EQ(t.recNo(), 6788);
  }
}

TEST_P(DbPagingTest, RowsWrittenMeanwhileShowAsAPlainQueryShowsThem) {
  fill(kRows, false);
  Table t(db());
  ASSERT_OK(t.open("Item", "ByName"));
  ASSERT_OK(t.moveBy(2999));
  ASSERT_EQ(t.field("Code").asString(), code(3000));
  EXPECT_EQ(t.recordCount(), kRows);

  // Another cursor of this connection deletes ahead and adds ahead and behind; another
  // connection does the same, and deletes the row two ahead of the cursor.
  Table near(db());
  ASSERT_OK(near.open("Item"));
  for (int n = 5001; n <= 5010; ++n) removeCode(near, code(n));
  for (int n = 1; n <= 10; ++n) ASSERT_NE(addItem(near, "A" + std::to_string(n), "N006000x", n), 0);
  ASSERT_NE(addItem(near, "B1", "N000010x", 1), 0);
  auto second = connectAgain();
  Table far(*second);
  ASSERT_OK(far.open("Item"));
  for (int n = 7001; n <= 7005; ++n) removeCode(far, code(n));
  for (int n = 1; n <= 5; ++n) ASSERT_NE(addItem(far, "F" + std::to_string(n), "N008000x", n), 0);
  ASSERT_NE(addItem(far, "B2", "N000020x", 1), 0);
  removeCode(far, code(3002));

  // Written through this connection: counted and placed afresh, the other connection's
  // rows with them.
  std::vector<std::string> want = codesInOrder(kByNameOrder);
  ASSERT_EQ(want.size(), static_cast<size_t>(kRows + 2 - 1));
  EXPECT_EQ(t.recordCount(), static_cast<int>(want.size()));
  int at = placeOf(want, code(3000));
  EXPECT_EQ(t.recNo(), at);
  // The walk on: the row deleted elsewhere is passed over, the rest as the query reads it.
  std::vector<std::string> walked;
  while (!t.eof()) {
    ASSERT_EQ(t.recNo(), at + static_cast<int>(walked.size()));
    walked.push_back(t.field("Code").asString());
    ASSERT_OK(t.next());
  }
  EXPECT_THAT(walked, ::testing::ElementsAreArray(want.begin() + at, want.end()));
  // And back from the end to the start.
  walked.clear();
  ASSERT_OK(t.last());
  while (!t.bof()) {
    ASSERT_EQ(t.recNo(), static_cast<int>(want.size() - 1 - walked.size()));
    walked.push_back(t.field("Code").asString());
    ASSERT_OK(t.prior());
  }
  std::reverse(walked.begin(), walked.end());
  EXPECT_EQ(walked, want);

  // Written only through the other connection: the count and the places stay as read
  // until the cursor reads its set again.
  ASSERT_TRUE(t.locate("Code", Value(code(4000))));
  at = t.recNo();
  const int count = t.recordCount();
  ASSERT_NE(addItem(far, "B3", "N000030x", 1), 0);
  removeCode(far, code(9000));
  EXPECT_EQ(t.recNo(), at);
  EXPECT_EQ(t.recordCount(), count);
  ASSERT_OK(t.refresh());
  want = codesInOrder(kByNameOrder);
  EXPECT_EQ(t.field("Code").asString(), code(4000));
  EXPECT_EQ(t.recNo(), placeOf(want, code(4000)));
  EXPECT_EQ(t.recNo(), at + 1);
  EXPECT_EQ(t.recordCount(), static_cast<int>(want.size()));
}

TEST_P(DbPagingTest, ASearchPlacesItsRowAndCountsTheSetAsAPlainQueryWhateverWasWritten) {
  fill(kRows, false);
  Table t(db());
  ASSERT_OK(t.open("Item", "ByName"));
  Table near(db());
  ASSERT_OK(near.open("Item"));
  auto second = connectAgain();
  Table far(*second);
  ASSERT_OK(far.open("Item"));
  enum class Writer { Nobody, ThisConnection, OtherConnection };
  struct Case {
    Writer writer;
    int target;  // the row searched for by name; 0: the cursor's set read again
  };
  // Targets among the keys the cursor holds around its row, in a page a grid read, and
  // elsewhere.
  const Case cases[] = {{Writer::Nobody, 5010},          {Writer::Nobody, 8050},
                        {Writer::Nobody, 2000},          {Writer::Nobody, 0},
                        {Writer::ThisConnection, 5010},  {Writer::ThisConnection, 8050},
                        {Writer::ThisConnection, 2000},  {Writer::ThisConnection, 0},
                        {Writer::OtherConnection, 5010}, {Writer::OtherConnection, 8050},
                        {Writer::OtherConnection, 2000}, {Writer::OtherConnection, 0}};
  int added = 0;
  int removed = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "writer " << static_cast<int>(c.writer) << ", target "
                                      << c.target);
    std::vector<std::string> want = codesInOrder(kByNameOrder);
    // Placed and counted, and a grid's page read far from the row.
    ASSERT_TRUE(t.findKey({Value(name(5000))}));
    ASSERT_EQ(t.recNo(), placeOf(want, code(5000)));
    ASSERT_EQ(t.recordCount(), static_cast<int>(want.size()));
    std::vector<std::vector<Value>> rows;
    ASSERT_OK(t.readRows(placeOf(want, code(8000)), Table::kPageRows, &rows));
    ASSERT_EQ(rows[0][1].asString(), code(8000));

    // Rows added before every target and one removed before them.
    if (c.writer != Writer::Nobody) {
      Table& writer = c.writer == Writer::ThisConnection ? near : far;
      for (int n = 0; n < 3; ++n, ++added)
        ASSERT_NE(addItem(writer, "A" + std::to_string(added), "M" + std::to_string(added), n), 0);
      removeCode(writer, code(removed++));
    }

    if (c.target == 0) {
      ASSERT_OK(t.refresh());
    } else {
      ASSERT_TRUE(t.findKey({Value(name(c.target))}));
    }
    const int at = c.target == 0 ? 5000 : c.target;
    want = codesInOrder(kByNameOrder);
    EXPECT_EQ(t.field("Code").asString(), code(at));
    EXPECT_EQ(t.recNo(), placeOf(want, code(at)));
    EXPECT_EQ(t.recordCount(), static_cast<int>(want.size()));
    // The rows on from there, at their places.
    ASSERT_OK(t.next());
    EXPECT_EQ(t.field("Code").asString(), want[static_cast<size_t>(placeOf(want, code(at)) + 1)]);
    EXPECT_EQ(t.recNo(), placeOf(want, code(at)) + 1);
    // A grid's page around the row, as the query reads it.
    const int pageStart = t.recNo() / Table::kPageRows * Table::kPageRows;
    ASSERT_OK(t.readRows(pageStart, Table::kPageRows, &rows));
    ASSERT_EQ(rows.size(), static_cast<size_t>(Table::kPageRows));
    for (size_t r = 0; r < rows.size(); ++r)
      EXPECT_EQ(rows[r][1].asString(), want[static_cast<size_t>(pageStart) + r]) << r;
  }
}

TEST_P(DbPagingTest, ACursorOnAHundredThousandRowsHoldsItsPagesOnly) {
  constexpr int kMany = 100000;
  fill(kMany, false);
  Table t(db());
  ASSERT_OK(t.open("Item", "ByName"));
  EXPECT_LE(t.heldKeys(), static_cast<size_t>(Table::kPageRows));
  EXPECT_EQ(t.recordCount(), kMany);
  ASSERT_OK(t.last());
  EXPECT_EQ(t.field("Name").asString(), "N100000");
  EXPECT_EQ(t.recNo(), kMany - 1);
  EXPECT_LE(t.heldKeys(), static_cast<size_t>(Table::kPageRows));
  ASSERT_TRUE(t.findKey({Value("n050000")}));  // the index is blind to case
  EXPECT_EQ(t.field("Code").asString(), "C050000");
  EXPECT_EQ(t.recNo(), 49999);
  EXPECT_LE(t.heldKeys(), static_cast<size_t>(Table::kPageRows));
  ASSERT_OK(t.moveBy(30000));
  EXPECT_EQ(t.field("Code").asString(), "C080000");
  EXPECT_LE(t.heldKeys(), kHeldWhileWalking);
  // A grid reads the pages it shows, by their places, and moves the cursor onto one.
  std::vector<std::vector<Value>> rows;
  for (int first : {0, 99900, 54321, 54421}) {
    ASSERT_OK(t.readRows(first, Table::kPageRows, &rows));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][1].asString(), "C" + std::to_string(1000000 + first + 1).substr(1));
  }
  ASSERT_OK(t.moveToRow(54400));
  EXPECT_EQ(t.field("Code").asString(), "C054401");
  ASSERT_OK(t.next());
  EXPECT_EQ(t.recNo(), 54401);
  // The pages walked, and the grid's few.
  EXPECT_LE(t.heldKeys(), kHeldWhileWalking + 8 * Table::kPageRows);
}

INSTANTIATE_ON_BOTH_ENGINES(DbPagingTest);

}  // namespace
}  // namespace platform::db::testing
