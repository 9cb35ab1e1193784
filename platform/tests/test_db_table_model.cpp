// The grid adapter over the table cursor, on both engines: paging, edits posted
// through the cursor, views following the cursor, and forms bound by a widget mapper.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDataWidgetMapper>
#include <QLineEdit>
#include <QTableView>

#include "platform/db/table_model.h"
#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"
#include "platform/tests/qt_test_app.h"

namespace platform::db::testing {
namespace {

using ::testing::ElementsAre;

constexpr int kModelManyRows = 10000;

class DbTableModelTest : public DbTest {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_OK(db().createTable(itemDef()));
    items_ = std::make_unique<Table>(db());
  }
  void TearDown() override {
    model_.reset();  // before the table it watches
    items_.reset();
  }
  Table& items() { return *items_; }
  TableModel& openModel(const std::string& index = "ByName") {
    EXPECT_OK(items().open("Item", index));
    model_ = std::make_unique<TableModel>(items());
    model_->setColumns({"Code", "Name", "Qty"});
    return *model_;
  }
  // Many items in one statement: codes C00001.., names N00001.., Qty the number.
  void fillMany() {
    ASSERT_OK(
        db().execute("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
                     "INSERT INTO \"Item\" (\"Code\", \"Name\", \"Qty\") "
                     "SELECT 'C' || substr(CAST(100000 + x AS VARCHAR(6)), 2), "
                     "'N' || substr(CAST(100000 + x AS VARCHAR(6)), 2), x FROM n",
                     {kModelManyRows}));
  }
  std::string stored(const std::string& code, const std::string& field) {
    auto other = connectAgain();
    ResultSet rs;
    EXPECT_OK(
        other->query("SELECT \"" + field + "\" FROM \"Item\" WHERE \"Code\" = ?", {code}, &rs));
    return rs.rows.empty() ? "<none>" : rs.rows[0][0].asString();
  }
  QString cell(int row, int column) { return model_->index(row, column).data().toString(); }

 private:
  std::unique_ptr<Table> items_;
  std::unique_ptr<TableModel> model_;
};

TEST_P(DbTableModelTest, AGridOnTenThousandRowsReadsOnePageToOpen) {
  fillMany();
  TableModel& model = openModel();
  EXPECT_EQ(model.rowCount(), kModelManyRows);
  EXPECT_EQ(model.pagesRead(), 0);
  QTableView view;
  view.resize(600, 400);
  view.setModel(&model);
  view.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(model.pagesRead(), 1);
  EXPECT_EQ(cell(0, 1), "N00001");
  EXPECT_EQ(cell(TableModel::kPageRows - 1, 0), "C00100");
  EXPECT_EQ(model.pagesRead(), 1);
  EXPECT_EQ(cell(kModelManyRows - 1, 2), QString::number(kModelManyRows));
  EXPECT_EQ(model.pagesRead(), 2);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Name");
}

TEST_P(DbTableModelTest, AnEditThroughTheModelIsPostedThroughTheCursor) {
  fillMany();
  TableModel& model = openModel();
  const int row = 4321;
  ASSERT_TRUE(model.setData(model.index(row, 1), QString("Renamed")));
  // The cursor stands on that row, editing, and nothing is stored yet.
  EXPECT_EQ(items().recNo(), row);
  EXPECT_EQ(items().state(), Table::State::Edit);
  EXPECT_EQ(cell(row, 1), "Renamed");
  EXPECT_EQ(stored("C04322", "Name"), "N04322");
  ASSERT_TRUE(model.submit());
  EXPECT_EQ(items().state(), Table::State::Browse);
  EXPECT_EQ(stored("C04322", "Name"), "Renamed");
  // An edit that the cursor refuses is not posted: a code that is already taken.
  ASSERT_TRUE(model.setData(model.index(0, 0), QString("C00002")));
  EXPECT_FALSE(model.submit());
  EXPECT_EQ(items().lastStatus().code(), ErrorCode::KeyViolation);
  model.revert();
  EXPECT_EQ(cell(0, 0), "C00001");
  EXPECT_EQ(stored("C00001", "Name"), "N00001");
}

TEST_P(DbTableModelTest, TheViewsFollowWhatTheCursorDoesElsewhere) {
  TableModel& model = openModel();
  addItem(items(), "A", "ann", 1);
  addItem(items(), "B", "bob", 2);
  std::vector<int> changedRows;
  QObject::connect(
      &model, &QAbstractItemModel::dataChanged,
      [&](const QModelIndex& a, const QModelIndex&) { changedRows.push_back(a.row()); });
  ASSERT_EQ(cell(1, 2), "2");
  ASSERT_OK(items().last());
  ASSERT_OK(items().edit());
  ASSERT_OK(items().field("Qty").setInt(20));
  EXPECT_EQ(cell(1, 2), "20");  // the buffer shows while editing
  ASSERT_OK(items().post());
  EXPECT_EQ(cell(1, 2), "20");
  EXPECT_THAT(changedRows, ElementsAre(1));  // the one field, told once
  // A new row through the cursor: shown at the end while inserted, in order once posted.
  ASSERT_OK(items().append());
  EXPECT_EQ(model.rowCount(), 3);
  ASSERT_OK(items().field("Name").setString("aaron"));
  EXPECT_EQ(cell(2, 1), "aaron");
  ASSERT_OK(items().post());
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(cell(0, 1), "aaron");
  items().close();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 0);
}

// A form on a table with no row yet: nothing is added until the first edit, and the
// widget mapper's submit stores every field typed, not only the first.
TEST_P(DbTableModelTest, AFormOnAnEmptyTableAppendsOnItsFirstEditOnly) {
  TableModel& model = openModel("");
  model.setAppendOnEdit(true);
  EXPECT_EQ(model.rowCount(), 1);
  QLineEdit code, name;
  QDataWidgetMapper mapper;
  mapper.setModel(&model);
  mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
  mapper.addMapping(&code, 0);
  mapper.addMapping(&name, 1);
  mapper.toFirst();
  EXPECT_EQ(code.text(), "");
  EXPECT_TRUE(items().isEmpty());
  code.setText("K1");
  name.setText("Cabinet");
  ASSERT_TRUE(mapper.submit());
  EXPECT_EQ(items().recordCount(), 1);
  EXPECT_EQ(stored("K1", "Name"), "Cabinet");
  // The next submit edits that row.
  name.setText("Cabinet B");
  ASSERT_TRUE(mapper.submit());
  EXPECT_EQ(items().recordCount(), 1);
  EXPECT_EQ(stored("K1", "Name"), "Cabinet B");
  EXPECT_EQ(code.text(), "K1");
}

TEST_P(DbTableModelTest, TheBlankRowOfAnEmptySetStaysBlankWithoutAnEdit) {
  TableModel& model = openModel("");
  model.setAppendOnEdit(true);
  EXPECT_FALSE(model.index(0, 1).data().isValid());
  EXPECT_TRUE(model.submit());
  model.revert();
  EXPECT_TRUE(items().isEmpty());
  ASSERT_TRUE(model.setData(model.index(0, 1), QString("x")));
  model.revert();  // the appended record is cancelled
  EXPECT_TRUE(items().isEmpty());
  EXPECT_EQ(model.rowCount(), 1);
}

// A grid follows the cursor while its caller inserts and edits: the view moving its
// current row (which submits and reverts the model) leaves the caller's record alone.
TEST_P(DbTableModelTest, AGridFollowingTheCursorLeavesTheCallersEditsToTheCaller) {
  TableModel& model = openModel();
  addItem(items(), "A", "ann", 1);
  addItem(items(), "B", "bob", 2);
  QTableView grid;
  grid.setModel(&model);
  // As the chooser does: the grid's current row goes where the cursor goes.
  const int id = items().addListener([&](Table::Change, int) {
    const int row = items().state() == Table::State::Insert ? model.rowCount() - 1
                                                            : items().recNo();
    if (row >= 0 && row < model.rowCount() && grid.currentIndex().row() != row)
      grid.setCurrentIndex(model.index(row, 0));
  });
  ASSERT_OK(items().first());
  const std::pair<const char*, const char*> added[] = {{"C", "cid"}, {"D", "dan"}};
  for (const auto& [code, name] : added) {
    ASSERT_OK(items().append());
    ASSERT_EQ(items().state(), Table::State::Insert);
    ASSERT_OK(items().field("Code").setString(code));
    ASSERT_OK(items().field("Name").setString(name));
    ASSERT_OK(items().post());
  }
  EXPECT_EQ(items().recordCount(), 4);
  EXPECT_EQ(stored("C", "Name"), "cid");
  EXPECT_EQ(stored("D", "Name"), "dan");
  // An edit begun through the cursor is neither posted nor cancelled by the views.
  ASSERT_OK(items().first());
  ASSERT_OK(items().edit());
  ASSERT_OK(items().field("Qty").setInt(9));
  EXPECT_TRUE(model.submit());
  model.revert();
  grid.setCurrentIndex(model.index(1, 0));
  EXPECT_EQ(items().state(), Table::State::Edit);
  EXPECT_EQ(items().value("Qty").asInt(), 9);
  EXPECT_EQ(stored("A", "Qty"), "1");
  // Nor does an edit typed into another row of the grid take the caller's row away.
  EXPECT_FALSE(model.setData(model.index(2, 2), 5));
  EXPECT_EQ(items().state(), Table::State::Edit);
  ASSERT_OK(items().post());
  EXPECT_EQ(stored("A", "Qty"), "9");
  items().removeListener(id);
}

INSTANTIATE_ON_BOTH_ENGINES(DbTableModelTest);

}  // namespace
}  // namespace platform::db::testing
