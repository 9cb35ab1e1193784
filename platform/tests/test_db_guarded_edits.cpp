// Guarded edits: two connections, as two workstations, editing one row; the later post is
// refused when the row changed since it was read, on both engines.
#include <gtest/gtest.h>

#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

// Two cursors, each on its own connection, stand on the same single row while the tests interleave
// their edits, posts and deletes. What counts is the order: a guarded post is judged against the
// row as its own edit() read it, so each test fixes who reads before whom. Results are checked
// through stored(), which asks a further connection and so sees neither cursor's unsaved values.
class DbGuardedEditTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A skip or a fatal failure in the base SetUp() only returns from that function, so without
    // this test the lines below would run with no usable database.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_OK(db().createTable(itemDef()));
    other_ = connectAgain();
    here_ = std::make_unique<Table>(db());
    there_ = std::make_unique<Table>(*other_);
    ASSERT_OK(here().open("Item", "ByName"));
    ASSERT_NE(addItem(here(), "C1", "bob", 1), 0);
    // Opened after the row was added, so this cursor has already read "bob" with quantity 1, which
    // the tests count on.
    ASSERT_OK(there().open("Item", "ByName"));
    here().setGuardedEdits(true);
    there().setGuardedEdits(true);
  }
  Table& here() { return *here_; }
  Table& there() { return *there_; }

  // What a third reader finds stored.
  Value stored(const std::string& field) {
    auto reader = connectAgain();
    ResultSet rs;
    EXPECT_OK(reader->query("SELECT \"" + field + "\" FROM \"Item\"", {}, &rs));
    // With no row left this gives a null Value, which the deletion test uses as its sign that the
    // table is empty.
    return rs.rows.empty() ? Value() : rs.rows[0][0];
  }

 private:
  // Declared before the cursors so that it is destroyed after them: members go in reverse order,
  // and there_ refers to this connection.
  std::unique_ptr<Database> other_;
  std::unique_ptr<Table> here_, there_;
};

TEST_P(DbGuardedEditTest, TheSecondPostOfOneRowIsRefusedAndStoresNothing) {
  ASSERT_OK(here().edit());
  // Both edits begin before either post, so both have read "bob" and 1.
  ASSERT_OK(there().edit());
  ASSERT_OK(here().field("Name").setString("robert"));
  ASSERT_OK(there().field("Qty").setInt(7));
  ASSERT_OK(here().post());
  // Another field than the first one wrote: still refused, the record it read is gone.
  EXPECT_EQ(there().post().code(), ErrorCode::ChangedElsewhere);
  EXPECT_EQ(there().state(), Table::State::Edit) << "the typed values stay for the user";
  EXPECT_EQ(stored("Name").asString(), "robert");
  // The quantity typed there was 7; still finding 1 shows that the refused post did not store even
  // the field nobody else had touched.
  EXPECT_EQ(stored("Qty").asInt(), 1);
  // Cancel reloads what is stored; a new edit from there is stored.
  there().cancel();
  EXPECT_EQ(there().field("Name").asString(), "robert");
  ASSERT_OK(there().edit());
  ASSERT_OK(there().field("Qty").setInt(7));
  ASSERT_OK(there().post());
  EXPECT_EQ(stored("Qty").asInt(), 7);
  EXPECT_EQ(stored("Name").asString(), "robert");
}

TEST_P(DbGuardedEditTest, AnEditBegunAfterTheOtherPostStartsFromTheStoredRow) {
  ASSERT_OK(here().edit());
  ASSERT_OK(here().field("Name").setString("robert"));
  ASSERT_OK(here().post());
  EXPECT_EQ(there().field("Name").asString(), "bob") << "read before the change";
  int told = 0;
  there().addListener([&](Table::Change c, int) { told += c == Table::Change::Record; });
  // edit() reads the row again before it opens it. That is why the listener hears one Record
  // change, the name turns from "bob" to "robert", and the post below is accepted.
  ASSERT_OK(there().edit());
  EXPECT_EQ(told, 1);
  EXPECT_EQ(there().field("Name").asString(), "robert");
  ASSERT_OK(there().field("Qty").setInt(3));
  ASSERT_OK(there().post());
  EXPECT_EQ(stored("Qty").asInt(), 3);
}

TEST_P(DbGuardedEditTest, ARowDeletedElsewhereIsNeitherEditedNorStoredAgain) {
  ASSERT_OK(there().edit());
  ASSERT_OK(there().field("Qty").setInt(5));
  ASSERT_OK(here().remove());
  EXPECT_EQ(there().post().code(), ErrorCode::NoRecord);
  // Had the post put the row back, a name would be found here.
  EXPECT_TRUE(stored("Name").isNull());
  there().cancel();
  EXPECT_EQ(there().edit().code(), ErrorCode::NoRecord);
}

TEST_P(DbGuardedEditTest, AnUnguardedCursorStillWritesOverTheOtherEdit) {
  // Only this cursor drops its guard. The other one stays guarded and its post passes, since
  // nothing was stored after its edit began.
  there().setGuardedEdits(false);
  ASSERT_OK(there().edit());
  ASSERT_OK(here().edit());
  ASSERT_OK(here().field("Qty").setInt(2));
  ASSERT_OK(here().post());
  // Both write the same field, 2 and then 9, so the last check tells which post won.
  ASSERT_OK(there().field("Qty").setInt(9));
  ASSERT_OK(there().post());
  EXPECT_EQ(stored("Qty").asInt(), 9);
}

INSTANTIATE_ON_BOTH_ENGINES(DbGuardedEditTest);

}  // namespace
}  // namespace platform::db::testing
