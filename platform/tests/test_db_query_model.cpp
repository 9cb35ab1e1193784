// The read-only grid adapter over a statement, on both engines: one count, pages read
// as the view asks, bound values, and the columns of an empty result.
#include <gtest/gtest.h>

#include <QTableView>

#include "platform/db/query_model.h"
#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"
#include "platform/tests/qt_test_app.h"

namespace platform::db::testing {
namespace {

constexpr int kManyRows = 2500;
// After fillMany() the quantities are 1 to 2500 without gaps, so a minimum of m gives 2500 - m + 1
// rows, and row r holds quantity m + r. The tests work out their expected counts and cells from
// this.
constexpr const char* kByQty =
    "SELECT \"Code\", \"Name\", \"Qty\" FROM \"Item\" WHERE \"Qty\" >= ? ORDER BY \"Qty\"";

class DbQueryModelTest : public DbTest {
 protected:
  void SetUp() override {
    // A QTableView cannot be built without a QApplication, so it is there before any test body
    // runs.
    platform::testing::qtApp();
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_OK(db().createTable(itemDef()));
  }
  // The recursive part adds x + 1 while x is below the bound value, so 2499 gives the last row,
  // 2500. Row x gets Code 'Cx', Name 'Nx' and Qty x, which lets a test tell from any cell which
  // row it was given.
  void fillMany() {
    ASSERT_OK(
        db().execute("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
                     "INSERT INTO \"Item\" (\"Code\", \"Name\", \"Qty\") "
                     "SELECT 'C' || CAST(x AS VARCHAR(6)), 'N' || CAST(x AS VARCHAR(6)), x FROM n",
                     {kManyRows}));
  }
};

TEST_P(DbQueryModelTest, CountsOnceAndReadsOnlyThePagesShown) {
  fillMany();
  QueryModel model(db());
  // A minimum of 11 leaves out 1 to 10, so 2490 rows remain and row r holds quantity r + 11: row
  // 1234 is C1245 and the last, row 2489, holds 2500.
  ASSERT_OK(model.setQuery(kByQty, {Value(int64_t{11})}));
  EXPECT_EQ(model.rowCount(), kManyRows - 10);
  EXPECT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.pagesRead(), 1) << "the first page only";
  EXPECT_EQ(model.index(0, 2).data().toInt(), 11);
  EXPECT_EQ(model.index(1234, 0).data().toString(), "C1245");
  EXPECT_EQ(model.index(kManyRows - 11, 2).data().toInt(), kManyRows);
  // Row 0 lies in the page already read; rows 1234 and 2489 add one page each.
  EXPECT_EQ(model.pagesRead(), 3) << "the page of each row asked, never the whole result";
  // The column is named Name in the statement, so it is found here without regard to case.
  EXPECT_EQ(model.value(1234, "name").asString(), "N1245");
  EXPECT_TRUE(model.value(kManyRows, 0).isNull()) << "past the end";
}

TEST_P(DbQueryModelTest, ARowCountAroundAFullFirstPageIsExact) {
  // A first page not full is the whole result; a full one is counted.
  fillMany();
  QueryModel model(db());
  for (const int rows : {0, 1, QueryModel::kPageRows - 1, QueryModel::kPageRows,
                         QueryModel::kPageRows + 1, 2 * QueryModel::kPageRows}) {
    // For 0 rows the minimum is 2501, which no row reaches; for 1 it is 2500, which the last row
    // alone meets.
    ASSERT_OK(model.setQuery(kByQty, {Value(int64_t{kManyRows - rows + 1})}));
    EXPECT_EQ(model.rowCount(), rows) << rows;
    EXPECT_EQ(model.columnCount(), 3) << rows;
    if (rows > 0) {
      // The last row holds 2500 at every size, so a wrong offset into a later page would show
      // here.
      EXPECT_EQ(model.index(rows - 1, 2).data().toInt(), kManyRows) << rows;
    }
  }
}

TEST_P(DbQueryModelTest, ValuesAreBoundAndAnEmptyResultKeepsItsColumns) {
  Table items(db());
  ASSERT_OK(items.open("Item"));
  addItem(items, "A1", "O'Brien", 1);
  addItem(items, "A2", "Dupont", 2);
  QueryModel model(db());
  // One title for two columns: the second header falls back to the column's own name.
  model.setTitles({QStringLiteral("Nom ")});
  ASSERT_OK(
      model.setQuery("SELECT \"Name\", \"Code\" FROM \"Item\" WHERE \"Name\" = ? ORDER BY \"ID\"",
                     {Value(std::string("O'Brien"))}));
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.index(0, 1).data().toString(), "A1");
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Nom ");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Code");

  // Pasted into the statement, this text would close the quote and match every row. Bound, it is a
  // plain name that no row has yet, so the result is empty but still has its two columns.
  ASSERT_OK(
      model.setQuery("SELECT \"Name\", \"Code\" FROM \"Item\" WHERE \"Name\" = ? ORDER BY \"ID\"",
                     {Value(std::string("x' OR '1'='1"))}));
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

  SCOPED_TRACE("a row written elsewhere shows after a refresh");
  addItem(items, "A3", "x' OR '1'='1", 3);
  // Runs the same statement with the value bound before, which now equals the name of A3.
  ASSERT_OK(model.refresh());
  EXPECT_EQ(model.rowCount(), 1);

  SCOPED_TRACE("a refused statement leaves an empty model and its status");
  // The model still holds a row and two columns here, so both counts at 0 show that the refusal
  // emptied it.
  EXPECT_FALSE(model.setQuery("SELECT \"Name\" FROM \"NoSuchTable\"").ok());
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 0);
}

TEST_P(DbQueryModelTest, AGridScrollsThroughThePages) {
  fillMany();
  QueryModel model(db());
  ASSERT_OK(model.setQuery(kByQty, {Value(int64_t{1})}));
  QTableView view;
  view.setModel(&model);
  view.resize(300, 200);
  view.show();
  view.scrollToBottom();
  // The view asks for its cells while it handles its layout and paint events; without this the
  // count of pages would be checked too early.
  QApplication::processEvents();
  EXPECT_LE(model.pagesRead(), 4) << "the view reads the rows it shows";
  view.hide();
}

INSTANTIATE_ON_BOTH_ENGINES(DbQueryModelTest);

}  // namespace
}  // namespace platform::db::testing
