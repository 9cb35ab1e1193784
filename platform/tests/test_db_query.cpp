// Queries of the program's own text with bound values, on both engines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/db/query.h"
#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

using ::testing::ElementsAre;

// Starts each test with an Item table of three rows written through a Table cursor. Two of them
// share the name L'Isle, so a filter on that name must give A and C and leave out B.
class DbQueryTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so this one has
    // to stop by itself before it uses the connection.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_OK(db().createTable(itemDef()));
    Table t(db());
    ASSERT_OK(t.open("Item"));
    addItem(t, "A", "L'Isle", 1);
    addItem(t, "B", "Lyon", 2);
    addItem(t, "C", "L'Isle", 3);
  }
  std::vector<std::string> walk(Query& q, const char* column) {
    std::vector<std::string> out;
    // Rewinds first, so it may be called wherever the query stands, and leaves it past the end.
    for (q.first(); !q.eof(); q.next()) out.push_back(q.value(column).asString());
    return out;
  }
};

TEST_P(DbQueryTest, AValueWithAQuoteIsBoundAndTheRowsAreWalked) {
  Query q(db());
  q.setSql("SELECT \"Code\", \"Qty\" FROM \"Item\" WHERE \"Name\" = ? ORDER BY \"Code\"");
  q.setParams({"L'Isle"});
  ASSERT_OK(q.open());
  EXPECT_TRUE(q.isOpen());
  EXPECT_EQ(q.recordCount(), 2);
  EXPECT_THAT(walk(q, "code"), ElementsAre("A", "C"));  // names without regard to case
  EXPECT_TRUE(q.value("Code").isNull());                // past the end
  q.first();
  // Columns count from 0: column 1 is Qty, and the first row is A again.
  EXPECT_EQ(q.value(1).asInt(), 1);
  EXPECT_TRUE(q.value("Nothing").isNull());
  // New text: closed, parameters forgotten.
  q.setSql("SELECT COUNT(*) AS n FROM \"Item\"");
  EXPECT_FALSE(q.isOpen());
  ASSERT_OK(q.open());
  // Read without first(): open() already stands on the first row.
  EXPECT_EQ(q.value("n").asInt(), 3);
  q.close();
  EXPECT_TRUE(q.eof());
}

TEST_P(DbQueryTest, AFailingStatementLeavesItClosed) {
  Query q(db());
  q.setSql("SELECT * FROM \"Nope\"");
  EXPECT_FALSE(q.open().ok());
  EXPECT_FALSE(q.isOpen());
  EXPECT_TRUE(q.eof());
}

INSTANTIATE_ON_BOTH_ENGINES(DbQueryTest);

}  // namespace
}  // namespace platform::db::testing
