// The table cursor's listeners and its before-delete hook, on both engines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <list>

#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Item rows with their Line rows, the lines a detail of the items.
class DbListenerTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_OK(db().createTable(itemDef()));
    ASSERT_OK(db().createTable(lineDef()));
    items_ = std::make_unique<Table>(db());
    lines_ = std::make_unique<Table>(db());
    ASSERT_OK(items().open("Item", "ByName"));
    ASSERT_OK(lines().open("Line", "ItemId"));
    ASSERT_OK(lines().setMaster(&items(), {"ID"}, {"ItemId"}));
    for (const char* name : {"ann", "bob"}) {
      ASSERT_NE(addItem(items(), name, name, 1), 0);
      for (int i = 1; i <= 2; ++i) {
        ASSERT_OK(lines().append());
        ASSERT_OK(lines().field("Text").setString(std::string(name) + std::to_string(i)));
        ASSERT_OK(lines().post());
      }
    }
    ASSERT_OK(items().first());
  }
  Table& items() { return *items_; }
  Table& lines() { return *lines_; }

  // Records what a table tells its listeners, as "Rows", "Record" or "Field Qty".
  std::vector<std::string>& watch(Table& t) {
    logs_.emplace_back();
    auto* log = &logs_.back();
    t.addListener([log, &t](Table::Change c, int pos) {
      log->push_back(c == Table::Change::Rows     ? "Rows"
                     : c == Table::Change::Record ? "Record"
                                                  : "Field " + t.field(pos).name());
    });
    return *log;
  }

  // Every line of the current item, as a cascade deletes them.
  Status removeLines() {
    Status s = lines().first();
    while (s && !lines().isEmpty()) s = lines().remove();
    return s;
  }

  int64_t count(const char* table) {
    ResultSet rs;
    EXPECT_OK(db().query(std::string("SELECT COUNT(*) FROM \"") + table + "\"", {}, &rs));
    return rs.rows.empty() ? -1 : rs.rows[0][0].asInt64();
  }

 private:
  std::list<std::vector<std::string>> logs_;
  std::unique_ptr<Table> items_;
  std::unique_ptr<Table> lines_;
};

TEST_P(DbListenerTest, MovesEditsAndNewRowsAreToldToTheTableAndItsDetails) {
  auto& itemLog = watch(items());
  auto& lineLog = watch(lines());

  ASSERT_OK(items().next());  // a move: the detail follows, with other rows
  EXPECT_THAT(itemLog, ElementsAre("Record"));
  EXPECT_THAT(lineLog, ElementsAre("Rows", "Record"));

  itemLog.clear();
  lineLog.clear();
  ASSERT_OK(items().edit());
  ASSERT_OK(items().field("Qty").setInt(4));
  ASSERT_OK(items().post());  // same rows, the record read again
  EXPECT_THAT(itemLog, ElementsAre("Field Qty", "Record"));

  itemLog.clear();
  ASSERT_OK(items().append());  // a new record begins, and the detail empties
  EXPECT_THAT(itemLog, ElementsAre("Record"));
  ASSERT_OK(items().field("Name").setString("cid"));
  ASSERT_OK(items().post());  // one more row
  EXPECT_THAT(itemLog, ElementsAre("Record", "Field Name", "Rows", "Record"));

  itemLog.clear();
  items().cancel();  // nothing to cancel in browse state: nothing told
  ASSERT_OK(items().edit());
  items().cancel();
  EXPECT_THAT(itemLog, ElementsAre("Record"));
}

// A listener follows the cursor; were it to post, cancel or move it, the caller that
// began an insert would find its record gone (stored empty) at its next field write.
TEST_P(DbListenerTest, AListenerCannotPostCancelOrMoveTheCursorItHears) {
  struct Attempt {
    const char* what;
    std::function<bool(Table&)> run;  // true when the cursor let it happen
  };
  const std::vector<Attempt> attempts = {
      {"post", [](Table& t) { return t.post().ok(); }},
      {"cancel",
       [](Table& t) {
         t.cancel();
         return t.state() != Table::State::Insert;
       }},
      {"next", [](Table& t) { return t.next().ok(); }},
      {"first", [](Table& t) { return t.first().ok(); }},
      {"moveToRow", [](Table& t) { return t.moveToRow(0).ok(); }},
      {"refresh", [](Table& t) { return t.refresh().ok(); }},
      {"locate", [](Table& t) { return t.locate("Name", Value("ann")); }},
      {"append", [](Table& t) { return t.append().ok(); }},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.what);
    ASSERT_OK(items().last());
    const int64_t before = count("Item");
    std::vector<bool> allowed;
    std::vector<ErrorCode> codes;
    const int id = items().addListener([&](Table::Change c, int) {
      if (c == Table::Change::Field) return;
      allowed.push_back(attempt.run(items()));
      codes.push_back(items().lastStatus().code());
    });
    ASSERT_OK(items().append());
    // The insert survived its listeners: the caller writes and posts it whole.
    EXPECT_EQ(items().state(), Table::State::Insert);
    ASSERT_OK(items().field("Name").setString("dan"));
    ASSERT_OK(items().field("Code").setString(std::string("D") + attempt.what));
    items().removeListener(id);
    ASSERT_OK(items().post());
    EXPECT_EQ(count("Item"), before + 1);
    EXPECT_EQ(items().value("Name").asString(), "dan");
    EXPECT_THAT(allowed, ::testing::Each(false));
    EXPECT_THAT(codes, ::testing::Each(ErrorCode::WrongState));
  }
  // Writing the record's fields stays open to a listener.
  const int id = items().addListener([&](Table::Change c, int) {
    if (c == Table::Change::Record && items().state() == Table::State::Insert)
      EXPECT_OK(items().field("Qty").setInt(7));
  });
  ASSERT_OK(items().append());
  items().removeListener(id);
  EXPECT_EQ(items().value("Qty").asInt(), 7);
  items().cancel();
}

TEST_P(DbListenerTest, ARemovedListenerHearsNothingMore) {
  int heard = 0;
  const int id = items().addListener([&](Table::Change, int) { ++heard; });
  ASSERT_OK(items().next());
  EXPECT_EQ(heard, 1);
  items().removeListener(id);
  ASSERT_OK(items().prior());
  items().close();
  EXPECT_EQ(heard, 1);
}

TEST_P(DbListenerTest, ClosingAndOpeningTellTheRowsChanged) {
  auto& log = watch(items());
  items().close();
  ASSERT_OK(items().open("Item"));
  EXPECT_THAT(log, ElementsAre("Rows", "Rows", "Record"));
}

TEST_P(DbListenerTest, TheHookRunsOnTheRowBeforeItGoesAndCanCascade) {
  std::vector<std::string> seen;
  items().setBeforeDelete([&] {
    seen.push_back(items().field("Name").asString());
    return removeLines();
  });
  ASSERT_OK(items().remove());
  EXPECT_THAT(seen, ElementsAre("ann"));
  EXPECT_THAT(column(items(), "Name"), ElementsAre("bob"));
  EXPECT_EQ(count("Line"), 2);
  EXPECT_THAT(column(lines(), "Text"), ElementsAre("bob1", "bob2"));
}

// A refusal anywhere undoes the whole cascade, the hook's own deletes included, and
// the cursors show the rows again.
TEST_P(DbListenerTest, ARefusalAnywhereInTheCascadeUndoesAllOfIt) {
  struct Case {
    const char* name;
    bool itemRefuses;  // else the second line's hook refuses
  };
  for (const Case& c : {Case{"the item's hook refuses after its lines went", true},
                        Case{"the second line refuses", false}}) {
    SCOPED_TRACE(c.name);
    int linesDeleted = 0;
    lines().setBeforeDelete([&] {
      return ++linesDeleted == 2 && !c.itemRefuses ? Status(ErrorCode::Engine, "refused")
                                                   : Status();
    });
    items().setBeforeDelete([&] {
      const Status s = removeLines();
      if (!s) return s;
      return c.itemRefuses ? Status(ErrorCode::Engine, "refused") : Status();
    });
    const Status s = items().remove();
    EXPECT_EQ(s.code(), ErrorCode::Engine);
    EXPECT_EQ(s.message(), "refused");
    EXPECT_EQ(count("Item"), 2);
    EXPECT_EQ(count("Line"), 4);
    EXPECT_EQ(items().field("Name").asString(), "ann");
    EXPECT_THAT(column(lines(), "Text"), ElementsAre("ann1", "ann2"));
    EXPECT_EQ(db().transactionDepth(), 0);
  }
}

TEST_P(DbListenerTest, DeletingInsideTheCallersTransactionIsUndoneWithIt) {
  items().setBeforeDelete([&] { return removeLines(); });
  {
    Transaction tx(db());
    ASSERT_OK(items().remove());
    tx.rollback();
  }
  EXPECT_EQ(count("Item"), 2);
  EXPECT_EQ(count("Line"), 4);
}

TEST_P(DbListenerTest, ReadRowsGivesWholeRowsOfTheSetInItsOrder) {
  ASSERT_NE(addItem(items(), "C3", "Aaron", 7), 0);  // sorts first, case aside
  std::vector<std::vector<Value>> rows;
  ASSERT_OK(items().readRows(1, 5, &rows));
  ASSERT_EQ(rows.size(), 2u);  // cut at the end of the set
  const int name = items().fieldIndex("Name");
  EXPECT_EQ(rows[0][static_cast<size_t>(name)].asString(), "ann");
  EXPECT_EQ(rows[1][static_cast<size_t>(name)].asString(), "bob");
  EXPECT_EQ(items().field("Name").asString(), "Aaron");  // the cursor did not move
  // A row deleted meanwhile elsewhere reads as empty values.
  auto other = connectAgain();
  ASSERT_OK(other->execute("DELETE FROM \"Item\" WHERE \"Name\" = ?", {"ann"}));
  ASSERT_OK(items().readRows(0, 3, &rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1][static_cast<size_t>(name)].isNull());
  ASSERT_OK(items().readRows(3, 2, &rows));
  EXPECT_THAT(rows, IsEmpty());
}

TEST_P(DbListenerTest, MoveToRowPostsFirstAndRefusesRowsOutsideTheSet) {
  ASSERT_OK(items().edit());
  ASSERT_OK(items().field("Qty").setInt(9));
  ASSERT_OK(items().moveToRow(1));
  EXPECT_EQ(items().field("Name").asString(), "bob");
  EXPECT_EQ(items().state(), Table::State::Browse);
  ASSERT_OK(items().moveToRow(0));
  EXPECT_EQ(items().field("Qty").asInt(), 9);
  EXPECT_EQ(items().moveToRow(2).code(), ErrorCode::NoRecord);
  EXPECT_EQ(items().moveToRow(-1).code(), ErrorCode::NoRecord);
  EXPECT_EQ(items().recNo(), 0);
}

INSTANTIATE_ON_BOTH_ENGINES(DbListenerTest);

}  // namespace
}  // namespace platform::db::testing
