// Tables of other products, as the imports read them: a folder of tables found by name
// whatever the case, fields read by name (a missing one absent), the types the exchange
// tables do not use, texts in the table's own code page, and details grouped by link.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <filesystem>

#include "platform/paradox/detail_index.h"
#include "platform/paradox/paradox_table.h"
#include "platform/paradox/px_library.h"
#include "platform/tests/temp_folder_test.h"

namespace {

using platform::db::Bytes;
using platform::db::FieldType;
using platform::db::TableDef;
using platform::db::Value;
using platform::paradox::Row;
using platform::paradox::WriteOptions;

class ForeignTableTest : public platform::testing::TempFolderTest {};

// Byte i is i * 7 + seed, kept modulo 256, so seed 1 gives 1, 8, 15 and so on. Two seeds less than
// 256 apart differ at every position, which shows up blobs swapped between rows or fields.
Bytes pattern(size_t n, int seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + static_cast<size_t>(seed));
  return b;
}

// The measurement table of the earlier product, with its own columns.
const TableDef kMesure{"Mesure",
                       {{"PK_MES", FieldType::AutoInc, 0},
                        {"FK_EXA", FieldType::Long, 0},
                        {"TITLE", FieldType::Alpha, 40},
                        {"JOUR", FieldType::Date, 0},
                        {"HEURE", FieldType::Time, 0},
                        {"TYPE", FieldType::Short, 0},
                        {"SAISIE", FieldType::Date, 0},
                        {"Data", FieldType::Blob, 0},
                        {"Photo", FieldType::Blob, 0}},
                       {},
                       {}};

TEST_F(ForeignTableTest, EveryTypeOfAForeignTableReadsBackWhole) {
  // The options name the code page, then the fields stored as timestamps, then those stored as
  // graphics. kMesure itself still calls SAISIE a Date and Photo a Blob, so the same definition
  // describes what is written and what should come back.
  const WriteOptions options{1252, {"SAISIE"}, {"Photo"}};
  std::vector<Row> rows;
  // Data takes sizes[r] and Photo sizes[2 - r]: 5 with 40000 bytes, 3000 with 3000, 40000 with 5.
  // In the middle row the lengths are equal, and only the seeds, 1 and 6, tell the two blobs
  // apart.
  const size_t sizes[] = {5, 3000, 40000};
  // TYPE is r - 1, so the rows hold -1, 0 and 1: a negative number and a zero have to survive the
  // trip too.
  for (int r = 0; r < 3; ++r)
    rows.push_back({r + 1, 10 + r, "Pied " + std::to_string(r), QDate(2003, 4, 1 + r),
                    QTime(9, 30, r), r - 1, QDate(1999, 12, 31 - r), pattern(sizes[r], r),
                    pattern(sizes[2 - r], r + 5)});
  std::string error;
  ASSERT_TRUE(platform::paradox::writeTable(dir(), kMesure, rows, &error, options)) << error;
  const auto back = platform::paradox::readTable(dir() / "Mesure.DB", &error);
  ASSERT_TRUE(back) << error;
  // The count has to stop the test when it is wrong, because the loops below index back->rows by
  // the rows written.
  ASSERT_EQ(back->rows.size(), 3u);
  // Field 6 is SAISIE and field 8 is Photo, the two that the options store in another type than
  // kMesure declares.
  EXPECT_EQ(back->def.fields[6].type, FieldType::Date) << "a timestamp reads as its date";
  EXPECT_EQ(back->def.fields[8].type, FieldType::Blob) << "a graphic reads as a blob";
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < kMesure.fields.size(); ++c)
      EXPECT_TRUE(back->rows[r][c] == rows[r][c])
          << "row " << r << " " << kMesure.fields[c].name << ": " << back->rows[r][c].asString();
}

TEST_F(ForeignTableTest, TablesAreFoundByNameWhateverTheCaseAndMissingOnesAreNamed) {
  const TableDef def{
      "Patient", {{"PK_PAT", FieldType::AutoInc, 0}, {"NAME", FieldType::Alpha, 30}}, {}, {}};
  ASSERT_TRUE(platform::paradox::writeTable(dir(), def, {{1, "MARTIN"}}, nullptr));
  // Name and extension both change case, and the lookup below uses a third spelling, so an exact
  // match cannot find the file.
  std::filesystem::rename(dir() / "Patient.DB", dir() / "PATIENT.db");
  std::string error;
  const auto found = platform::paradox::readTableOf(dir(), "patient", &error);
  ASSERT_TRUE(found) << error;
  EXPECT_EQ(found->value(found->rows[0], "name").asString(), "MARTIN");
  // The refusal has to name the table as the caller asked for it, since no file exists to take a
  // name from.
  EXPECT_FALSE(platform::paradox::readTableOf(dir(), "Examen", &error));
  EXPECT_NE(error.find("Examen"), std::string::npos) << error;
}

TEST_F(ForeignTableTest, AFieldAnOlderFileLacksReadsAsAbsent) {
  const TableDef older{
      "Mesure", {{"PK_MES", FieldType::AutoInc, 0}, {"TYPE", FieldType::Short, 0}}, {}, {}};
  ASSERT_TRUE(platform::paradox::writeTable(dir(), older, {{1, 2}}, nullptr));
  const auto table = platform::paradox::readTableOf(dir(), "Mesure", nullptr);
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->hasField("Video_Left"));
  // Asking for a field the table lacks gives a null value, not a failure. A caller that must tell
  // an absent field from an empty one needs hasField().
  EXPECT_TRUE(table->value(table->rows[0], "Video_Left").isNull());
  EXPECT_EQ(table->value(table->rows[0], "type").asInt(), 2);
}

TEST_F(ForeignTableTest, TextsComeFromTheTablesOwnCodePage) {
  struct Case {
    int codePage;
    std::string bytesInFile;  // "Forêt Côté" as that code page writes it
  };
  // Pages 850 and 437 write ê, ô and é as the same bytes, 88, 93 and 82, so the text alone cannot
  // tell them apart; the check of table->codePage below does. Page 1252 uses EA, F4 and E9.
  const Case cases[] = {
      {1252, "For\xEAt C\xF4t\xE9"}, {850, "For\x88t C\x93t\x82"}, {437, "For\x88t C\x93t\x82"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    const TableDef def{"Patient",
                       {{"PK_PAT", FieldType::AutoInc, 0},
                        {"NAME", FieldType::Alpha, 30},
                        {"NOTE", FieldType::Memo, 0}},
                       {},
                       {}};
    // Each pass writes Patient again in the same folder, so the reads below must see this pass's
    // code page. The 200 letters before the accents put them well inside the memo, not at its
    // start.
    ASSERT_TRUE(platform::paradox::writeTable(
        dir(), def, {{1, "Forêt Côté", std::string(200, 'a') + "Forêt Côté"}}, nullptr,
        WriteOptions{c.codePage, {}, {}}));
    // Looking at the raw bytes catches a writer and a reader that are wrong in the same way, which
    // a round trip alone would let through.
    EXPECT_NE(readBytes(dir() / "Patient.DB").find(c.bytesInFile), std::string::npos);
    const auto table = platform::paradox::readTableOf(dir(), "Patient", nullptr);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->codePage, c.codePage);
    EXPECT_EQ(table->value(table->rows[0], "NAME").asString(), "Forêt Côté");
    EXPECT_EQ(table->value(table->rows[0], "NOTE").asString(),
              std::string(200, 'a') + "Forêt Côté");
  }
}

TEST_F(ForeignTableTest, PxlibsMessagesGoToTheLogAndIntoTheReason) {
  // The list is static because a Qt message handler is a plain function pointer: the lambda can
  // capture nothing, yet may still use a static. It outlives the test body, so it is emptied first
  // in case the test is repeated in one process.
  static std::vector<std::string> logged;
  logged.clear();
  QLoggingCategory::setFilterRules("vard.paradox.info=true");
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (std::string(context.category) == "vard.paradox") logged.push_back(text.toStdString());
      });
  writeBytes(dir() / "Patient.db", std::string(3000, 'x'));
  // Our own checks refuse such a file before pxlib sees it; pxlib's document, given it
  // directly, still tells why it refuses it.
  platform::paradox::PxDoc px;
  // The test opens the file itself, so it also has to set px.open from the result; pxlib reports
  // failure with a negative number.
  const bool opened = PX_open_file(px.doc, (dir() / "Patient.db").c_str()) >= 0;
  px.open = opened;
  std::string error;
  const auto table = platform::paradox::readTableOf(dir(), "Patient", &error);
  // Handler and filter rules are global to the process. They are put back before the first check,
  // because a failing ASSERT returns at once and would leave them in place for later tests.
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules("");
  EXPECT_FALSE(opened);
  EXPECT_FALSE(table);
  ASSERT_FALSE(logged.empty());
  // The logged line has a prefix ending in ": ". Only what follows the first one is looked for in
  // lastMessage, so "a: b" would be searched as "b".
  EXPECT_NE(px.lastMessage.find(logged.back().substr(logged.back().find(": ") + 2)),
            std::string::npos)
      << px.lastMessage << " / " << logged.back();
  // The message carries the file name found on disk, Patient.db, although the caller asked for
  // Patient.
  EXPECT_NE(error.find("Table Patient.db endommagée : "), std::string::npos) << error;
}

TEST_F(ForeignTableTest, DetailsAreGroupedByTheirLinkInTableOrder) {
  const TableDef def{
      "Examen", {{"PK_EXA", FieldType::AutoInc, 0}, {"FK_PAT", FieldType::Long, 0}}, {}, {}};
  ASSERT_TRUE(platform::paradox::writeTable(
      dir(), def, {{1, 7}, {2, 3}, {3, 7}, {4, Value()}, {5, 3}, {6, 7}}, nullptr));
  const auto table = platform::paradox::readTableOf(dir(), "Examen", nullptr);
  ASSERT_TRUE(table);
  const platform::paradox::DetailIndex byPatient(*table, "fk_pat");
  // rowsOf() gives positions in table->rows counted from 0, not key values: the rows with keys 1,
  // 3 and 6 are 0, 2 and 5. The link name is given in lower case here, so its case must not
  // matter.
  EXPECT_EQ(byPatient.rowsOf(7), (std::vector<size_t>{0, 2, 5}));
  EXPECT_EQ(byPatient.rowsOf(3), (std::vector<size_t>{1, 4}));
  // Row 3 has a null link. Were null taken as the number 0, that row would be listed here.
  EXPECT_TRUE(byPatient.rowsOf(0).empty()) << "an empty link belongs to nobody";
  EXPECT_TRUE(byPatient.rowsOf(99).empty());
  // A link field the table does not have gives an index without rows, so a caller needs no check
  // of its own before building one.
  const platform::paradox::DetailIndex byMissing(*table, "FK_NOTHING");
  EXPECT_TRUE(byMissing.rowsOf(7).empty());
}

}  // namespace
