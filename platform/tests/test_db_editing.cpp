// The table cursor: editing, inserting and deleting rows, and field values, on both engines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/tests/db_sample_tables.h"
#include "platform/tests/db_test_fixture.h"

namespace platform::db::testing {
namespace {

using ::testing::ElementsAre;

// Drives a Table cursor through its edit cycle: append, insert or edit opens a record, field
// setters fill its buffer, and post writes it or cancel drops it. SetUp creates the Item table and
// opens the shared cursor on its ByName index, so positions and column lists follow the name, not
// the key. The tests add rows mostly with addItem, which gives the new key, or 0 when the row is
// refused. Some go round the cursor through SQL or a second connection, to tell what is stored
// from what is only buffered.
class DbEditingTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A skip or a failed assertion in the base SetUp only returns from that function, so it must
    // be checked here before db() is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_OK(db().createTable(itemDef()));
    items_ = std::make_unique<Table>(db());
    ASSERT_OK(items().open("Item", "ByName"));
  }
  Table& items() { return *items_; }

 private:
  // Built in SetUp, because a Table needs its connection first. It stays null if SetUp stops
  // early, but then the test body doesn't run either.
  std::unique_ptr<Table> items_;
};

TEST_P(DbEditingTest, AppendGivesTheNextKeyAndStaysOnTheNewRowInIndexOrder) {
  Table& t = items();
  EXPECT_EQ(addItem(t, "C1", "bob", 1), 1);
  EXPECT_EQ(addItem(t, "C2", "alice", 1), 2);
  EXPECT_EQ(t.lastInsertId(), 2);
  EXPECT_EQ(t.state(), Table::State::Browse);
  EXPECT_EQ(t.field("Name").asString(), "alice");
  EXPECT_EQ(t.field("ID").asInt(), 2);
  // The key follows the order of insertion and the position follows the index, so the row with key
  // 2 is at position 0.
  EXPECT_EQ(t.recNo(), 0);  // "alice" sorts first
  EXPECT_FALSE(t.eof());
  ASSERT_OK(t.insert());
  EXPECT_EQ(t.state(), Table::State::Insert);
  EXPECT_TRUE(t.field("Name").isNull());  // a new record starts empty
  ASSERT_OK(t.field("Name").setString("carl"));
  ASSERT_OK(t.post());
  EXPECT_EQ(t.lastInsertId(), 3);
  // Positions count from 0, and "carl" comes after "alice" and "bob".
  EXPECT_EQ(t.recNo(), 2);
  EXPECT_THAT(column(t, "Name"), ElementsAre("alice", "bob", "carl"));
}

TEST_P(DbEditingTest, KeysAreNotReusedAndAnExplicitKeyMovesTheNextOneOn) {
  Table& t = items();
  ASSERT_EQ(addItem(t, "C1", "a", 1), 1);
  // Removes the only row, which has the highest key. The next one still gets 2, so the next key
  // can't be worked out from the rows present.
  ASSERT_OK(t.remove());
  EXPECT_EQ(addItem(t, "C2", "b", 1), 2);
  ASSERT_OK(t.append());
  // A new record may bring its own key, and numbering goes on from there: 40, then 41. Once the
  // row exists the key can't be set, as the edit below shows.
  ASSERT_OK(t.field("ID").setInt(40));
  ASSERT_OK(t.post());
  EXPECT_EQ(t.lastInsertId(), 40);
  EXPECT_EQ(addItem(t, "C3", "c", 1), 41);
  ASSERT_OK(t.edit());
  EXPECT_EQ(t.field("ID").setInt(7).code(), ErrorCode::WrongState);  // given by the database
}

TEST_P(DbEditingTest, EditPostWritesOnlyWhatChangedAndCancelRestores) {
  Table& t = items();
  ASSERT_NE(addItem(t, "C1", "bob", 1), 0);
  EXPECT_EQ(t.field("Qty").setInt(5).code(), ErrorCode::WrongState);  // not in edit state
  ASSERT_OK(t.edit());
  ASSERT_OK(t.field("Qty").setInt(5));
  EXPECT_EQ(t.field("Qty").asInt(), 5);  // the buffer shows the new value
  t.cancel();
  EXPECT_EQ(t.state(), Table::State::Browse);
  EXPECT_EQ(t.field("Qty").asInt(), 1);
  // Another connection changes Name meanwhile; our post must not write it back.
  auto other = connectAgain();
  // This goes round the cursor, whose current row was read while the name was still "bob".
  ASSERT_OK(other->execute("UPDATE \"Item\" SET \"Name\" = ? WHERE \"ID\" = ?", {"robert", 1}));
  ASSERT_OK(t.edit());
  ASSERT_OK(t.field("Qty").setInt(6));
  ASSERT_OK(t.post());
  EXPECT_EQ(t.field("Qty").asInt(), 6);
  // Had post written the whole buffer, "bob" would be back. It also shows that the row is read
  // again after posting.
  EXPECT_EQ(t.field("Name").asString(), "robert");
  // Moving while editing posts first.
  ASSERT_NE(addItem(t, "C2", "zed", 1), 0);
  // "robert" sorts before "zed", so this is the row with Qty 6, and next() has a row to move to.
  ASSERT_OK(t.first());
  ASSERT_OK(t.edit());
  ASSERT_OK(t.field("Qty").setInt(9));
  // No post() is called: the move itself has to write the 9, which is then read on coming back.
  ASSERT_OK(t.next());
  ASSERT_OK(t.first());
  EXPECT_EQ(t.field("Qty").asInt(), 9);
}

TEST_P(DbEditingTest, RemoveGoesToTheNextRowOrThePriorAtTheEnd) {
  Table& t = items();
  // The same text serves as code and name, which keeps the codes unique and the name order plain.
  for (const char* n : {"a", "b", "c"}) ASSERT_NE(addItem(t, n, n, 1), 0);
  ASSERT_OK(t.first());
  ASSERT_OK(t.next());
  // The cursor is on "b", so it goes on to "c". Removing "c", the last row, sends it back to "a",
  // and removing that leaves no row at all.
  ASSERT_OK(t.remove());
  EXPECT_EQ(t.field("Name").asString(), "c");
  ASSERT_OK(t.remove());
  EXPECT_EQ(t.field("Name").asString(), "a");
  EXPECT_FALSE(t.eof());
  ASSERT_OK(t.remove());
  // On an empty table both ends are true at once, so a loop in either direction stops straight
  // away.
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
  EXPECT_TRUE(t.isEmpty());
  // The classic loop empties a table.
  for (const char* n : {"a", "b", "c"}) ASSERT_NE(addItem(t, n, n, 1), 0);
  ASSERT_OK(t.first());
  while (!t.eof()) ASSERT_OK(t.remove());
  EXPECT_EQ(t.recordCount(), 0);
  // Removing while inserting drops the new record only.
  ASSERT_NE(addItem(t, "k", "kept", 1), 0);
  ASSERT_OK(t.append());
  // In insert state there is no stored row to delete. The pending record is dropped and the cursor
  // returns to a real row.
  ASSERT_OK(t.remove());
  EXPECT_EQ(t.recordCount(), 1);
  EXPECT_EQ(t.field("Name").asString(), "kept");
}

TEST_P(DbEditingTest, AUniqueIndexRefusesADuplicateAndKeepsTheRecordForCorrection) {
  Table& t = items();
  ASSERT_NE(addItem(t, "C1", "a", 1), 0);
  ASSERT_OK(t.append());
  ASSERT_OK(t.field("Code").setString("C1"));
  // The refused post leaves the buffer and the Insert state alone, so correcting Code and posting
  // again is enough; no second append is needed.
  EXPECT_EQ(t.post().code(), ErrorCode::KeyViolation);
  EXPECT_EQ(t.state(), Table::State::Insert);
  ASSERT_OK(t.field("Code").setString("C2"));
  ASSERT_OK(t.post());
  EXPECT_EQ(t.recordCount(), 2);
}

TEST_P(DbEditingTest, ARefusedRowLeavesTheTransactionAroundItUsable) {
  Table& t = items();
  ASSERT_NE(addItem(t, "C1", "a", 1), 0);
  {
    Transaction tx(db());
    // The constructor can't return a result, so status() tells whether the transaction really
    // began.
    ASSERT_OK(tx.status());
    ASSERT_NE(addItem(t, "C2", "b", 1), 0);
    // The refusal must undo neither C2, added before it, nor stop C3 after it, though all three
    // share one transaction.
    EXPECT_EQ(addItem(t, "C1", "dup", 1), 0);
    EXPECT_EQ(t.lastStatus().code(), ErrorCode::KeyViolation);
    // The refused record is still being inserted, and is dropped here so that the next addItem
    // doesn't start with it pending.
    t.cancel();
    ASSERT_NE(addItem(t, "C3", "c", 1), 0);
    ASSERT_OK(tx.commit());
  }
  // Rows are listed by name; "a", "b" and "c" went with C1, C2 and C3, so the codes come out in
  // order too.
  EXPECT_THAT(column(t, "Code"), ElementsAre("C1", "C2", "C3"));
}

TEST_P(DbEditingTest, FieldsAreReachedByNameInAnyCaseAndByPosition) {
  Table& t = items();
  ASSERT_NE(addItem(t, "C1", "bob", 4), 0);
  EXPECT_EQ(t.fieldCount(), 11);
  EXPECT_EQ(t.field("qty").asInt(), 4);
  // A field is found in any case but gives its name as defined.
  EXPECT_EQ(t.field("QTY").name(), "Qty");
  EXPECT_EQ(t.field(2).name(), "Name");
  EXPECT_EQ(t.field(2).asString(), "bob");
  EXPECT_EQ(t.field(2).width(), 20);
  EXPECT_EQ(t.field(3).type(), FieldType::Long);
  EXPECT_EQ(t.fieldIndex("Photo"), 9);
  // An unknown name gives an invalid field, not an exception. It reads as null and refuses writes
  // with NoSuchField, so a misspelt name goes unnoticed by code that only reads.
  EXPECT_FALSE(t.field("Nope").isValid());
  EXPECT_TRUE(t.field("Nope").isNull());
  // Eleven fields take positions 0 to 10, so 11 is the first one past the end.
  EXPECT_FALSE(t.field(11).isValid());
  EXPECT_EQ(t.field("Nope").setInt(1).code(), ErrorCode::NoSuchField);
  EXPECT_EQ(t.value("Code").asString(), "C1");
}

TEST_P(DbEditingTest, EveryFieldTypeReadsBackWhatWasWrittenAndEmptyReadsAsZero) {
  Table& t = items();
  // Zero bytes at the start and end show that the length is kept and not taken from a terminator.
  const Bytes photo = {0, 1, 2, 255, 0};
  ASSERT_OK(t.append());
  ASSERT_OK(t.field("Code").setString("C1"));
  // The lowest 32-bit value is written as a subtraction because 2147483648 doesn't fit an int
  // before the minus is applied.
  ASSERT_OK(t.field("Qty").setInt(-2147483647 - 1));
  ASSERT_OK(t.field("Small").setInt(-32768));
  ASSERT_OK(t.field("Price").setDouble(0.1));
  ASSERT_OK(t.field("Flag").setBool(true));
  ASSERT_OK(t.field("Day").setDate(QDate(1999, 12, 31)));
  ASSERT_OK(t.field("At").setTime(QTime(23, 59, 58, 120)));
  ASSERT_OK(t.field("Photo").setBytes(photo));
  ASSERT_OK(t.field("Note").setString(std::string(5000, 'n')));
  ASSERT_OK(t.post());
  // Reads the row again, so the checks below see stored values and not what the setters left in
  // the buffer.
  ASSERT_OK(t.refresh());
  EXPECT_EQ(t.field("Qty").asInt(), -2147483647 - 1);
  EXPECT_EQ(t.field("Small").asInt(), -32768);
  EXPECT_EQ(t.field("Price").asDouble(), 0.1);
  EXPECT_TRUE(t.field("Flag").asBool());
  EXPECT_EQ(t.field("Day").asDate(), QDate(1999, 12, 31));
  EXPECT_EQ(t.field("At").asTime(), QTime(23, 59, 58, 120));
  EXPECT_EQ(t.field("Photo").asBytes(), photo);
  EXPECT_EQ(t.field("Note").asString().size(), 5000u);
  ASSERT_NE(addItem(t, "C2", "", 0), 0);  // an empty text is stored as empty
  ASSERT_TRUE(t.locate("Code", "C2"));
  // An empty text reads back as null, and asString() turns null into "" again, so the two can't be
  // told apart afterwards.
  EXPECT_TRUE(t.field("Name").isNull());
  EXPECT_EQ(t.field("Name").asString(), "");
  // Empty fields read as a neutral value of their type: 0.0, false, no bytes, or an invalid date,
  // which callers have to test for.
  EXPECT_EQ(t.field("Price").asDouble(), 0.0);
  EXPECT_FALSE(t.field("Flag").asBool());
  EXPECT_TRUE(t.field("Photo").asBytes().empty());
  EXPECT_FALSE(t.field("Day").asDate().isValid());
}

TEST_P(DbEditingTest, AValueTheFieldCannotHoldIsRefused) {
  Table& t = items();
  ASSERT_OK(t.append());
  struct Case {
    const char* field;
    Value value;
  };
  // The first two are one past the limit: a 16-bit field ends at 32767 and a 32-bit one at
  // 2147483647. The others are malformed text, a date in day/month/year order, an hour past 23,
  // and a number for a field of bytes.
  for (const Case& c : std::vector<Case>{{"Small", 32768},
                                         {"Qty", int64_t{1} << 31},
                                         {"Qty", "12abc"},
                                         {"Price", "1.2.3"},
                                         {"Day", "31/12/1999"},
                                         {"At", "25:00:00"},
                                         {"Photo", 12}})
    EXPECT_EQ(t.field(c.field).setValue(c.value).code(), ErrorCode::BadValue)
        << c.field << " = " << c.value.asString();
  // Texts that are numbers and numbers for texts convert.
  ASSERT_OK(t.field("Qty").setString(" 42 "));
  // A comma is accepted as the decimal sign, so "2,5" gives 2.5. The record is still the one that
  // refused the values above, so a refusal doesn't end the insert.
  ASSERT_OK(t.field("Price").setString("2,5"));
  ASSERT_OK(t.field("Code").setInt(77));
  EXPECT_EQ(t.field("Qty").asInt(), 42);
  EXPECT_EQ(t.field("Price").asDouble(), 2.5);
  EXPECT_EQ(t.field("Code").asString(), "77");
}

TEST_P(DbEditingTest, TextIsCutToItsFieldWidthInCharacters) {
  Table& t = items();
  ASSERT_OK(t.append());
  ASSERT_OK(t.field("Code").setString("ÉÉÉÉÉÉÉÉÉÉÉÉ"));  // 12 two-byte characters, width 10
  ASSERT_OK(t.field("Name").setString(std::string(25, 'x')));
  // The cut is made when the value is set, before any post, and without an error. Width counts
  // characters: 10 of the 12 are kept, which is 20 bytes; cutting at 10 bytes would leave five.
  EXPECT_EQ(t.field("Code").asString(), "ÉÉÉÉÉÉÉÉÉÉ");
  ASSERT_OK(t.post());
  ASSERT_OK(t.refresh());
  EXPECT_EQ(t.field("Code").asString(), "ÉÉÉÉÉÉÉÉÉÉ");
  EXPECT_EQ(t.field("Name").asString(), std::string(20, 'x'));
}

TEST_P(DbEditingTest, AOneMegabyteBlobComesBackByteForByte) {
  Table& t = items();
  Bytes big(1 << 20);
  // The seed must not be zero, since xorshift would then give nothing but zeros. Being fixed, it
  // gives the same bytes on each run.
  uint32_t x = 2463534242u;  // xorshift: every byte value, no pattern the engine could fold
  for (auto& b : big) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  ASSERT_OK(t.append());
  ASSERT_OK(t.field("Code").setString("BLOB"));
  ASSERT_OK(t.field("Photo").setBytes(big));
  ASSERT_OK(t.post());
  // Reading through another connection and cursor makes sure that the bytes come from the database
  // and not from the buffer of t.
  auto other = connectAgain();
  Table fresh(*other);
  ASSERT_OK(fresh.open("Item"));
  ASSERT_TRUE(fresh.locate("Code", "BLOB"));
  EXPECT_TRUE(fresh.field("Photo").asBytes() == big);
}

TEST_P(DbEditingTest, AValueWithQuotesIsStoredAndFoundAgain) {
  Table& t = items();
  const std::vector<std::string> names = {"O'Brien", "a\"b", "x';DROP TABLE Item--", "?",
                                          "back\\slash"};
  // Codes C0 to C4 tie each name to its row, so the loop below can tell that locate found the
  // right one.
  for (size_t i = 0; i < names.size(); ++i)
    ASSERT_NE(addItem(t, "C" + std::to_string(i), names[i], 1), 0) << names[i];
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_TRUE(t.locate("Name", names[i])) << names[i];
    EXPECT_EQ(t.field("Code").asString(), "C" + std::to_string(i));
    EXPECT_EQ(t.field("Name").asString(), names[i]);
  }
  // With both flags set, the start of a name in another case is enough: "o'b" finds "O'Brien".
  EXPECT_TRUE(t.locate("Name", "o'b", true, true));
  // The table is still there, so the DROP TABLE text was stored as data and never run.
  EXPECT_TRUE(db().tableExists("Item"));
  // Filter values take the same care as located ones: the apostrophe must not end the text, and
  // one of the five rows is left.
  ASSERT_OK(t.setFilter({{"Name", Condition::Op::Equal, "O'Brien"}}));
  EXPECT_EQ(t.recordCount(), 1);
}

INSTANTIATE_ON_BOTH_ENGINES(DbEditingTest);

}  // namespace
}  // namespace platform::db::testing
