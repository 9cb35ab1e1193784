// The assessment vocabulary files of the interface languages, and the table they fill.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "shell/bilan_param_file.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// Checks the vocabulary files, one semicolon-separated file per language folder, and their
// exchange with the BilanParam table. The first tests need only a temporary folder: they cover the
// choice of folder, the round trip through a file and the tolerance of the reader. The table tests
// start from two stored words and verify that a load replaces all rows or none, and that a save
// never overwrites a file with an empty table. writeText() creates the language folder when needed
// and replaces the file's whole content.
void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(BilanParamFile, EachLanguageHasItsFolderAndOthersTakeTheEnglishOne) {
  // The last two numbers, 0 and 8, have no folder of their own and fall back to the English one,
  // which 9 names directly.
  const std::pair<int, const char*> cases[] = {
      {6, "BilanParamDA"},  {7, "BilanParamDE"},  {10, "BilanParamES"}, {12, "BilanParamFR"},
      {16, "BilanParamIT"}, {17, "BilanParamJP"}, {19, "BilanParamNL"}, {21, "BilanParamPL"},
      {9, "BilanParamEN"},  {0, "BilanParamEN"},  {8, "BilanParamEN"}};
  for (const auto& [language, folder] : cases)
    EXPECT_EQ(BilanParamFolderName(language), folder) << language;
}

TEST(BilanParamFile, WhatIsWrittenReadsBackWithSeparatorsQuotesAndAccents) {
  QTemporaryDir dir;
  const fs::path file = BilanParamFile(dir.path().toStdString(), 16);
  EXPECT_EQ(file, fs::path(dir.path().toStdString()) / "BilanParamIT" / "BilanParam.csv");
  // Each row carries one difficulty: the separator inside a name, quotes inside a name, an accent
  // with side 0, and an empty name. Without quoting, "Pied creux; varus" would read back as an
  // extra field.
  const std::vector<BilanParamRow> rows = {
      {1, 1, "Pied creux; varus"}, {1, 2, "Genou \"X\""}, {2, 0, "Épaule"}, {3, 1, ""}};
  std::string error;
  ASSERT_TRUE(WriteBilanParamFile(file, rows, &error)) << error;
  std::vector<BilanParamRow> read;
  ASSERT_TRUE(ReadBilanParamFile(file, &read, &error)) << error;
  EXPECT_EQ(read, rows);
}

TEST(BilanParamFile, ReadingTakesWhatOtherEditorsWriteAndRefusesAWrongLine) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    size_t rows;
  };
  // The header is optional, its case is free and a byte order mark may precede it; blank lines are
  // not counted as rows. A single wrong line refuses the file: the last case has a good first line
  // and still expects 0 rows.
  const Case cases[] = {
      {"empty file", "", true, 0},
      {"header only", "TYPE;COTE;NOM\r\n", true, 0},
      {"no header, LF ends, blank lines", "1;1;Plat\n\n1;2;Creux\n", true, 2},
      {"byte order mark and lower-case header", "\xEF\xBB\xBFtype;cote;nom\r\n2;1;Valgus\r\n", true,
       1},
      {"a letter for the side", "TYPE;COTE;NOM\r\n1;1;Plat\r\n1;G;Creux\r\n", false, 0},
      {"a missing field", "1;Plat\r\n", false, 0},
      {"a side beyond the table's small integer", "1;1;Plat\r\n1;99999;Creux\r\n", false, 0},
  };
  QTemporaryDir dir;
  const fs::path file = fs::path(dir.path().toStdString()) / "BilanParam.csv";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(file, c.text);
    // The list starts with a row in it, so an expected 0 also proves that the reader empties what
    // it was given, on refusal as well as on success.
    std::vector<BilanParamRow> rows = {{9, 9, "left over"}};
    std::string error;
    EXPECT_EQ(ReadBilanParamFile(file, &rows, &error), c.ok);
    EXPECT_EQ(rows.size(), c.rows);
    if (!c.ok) {
      // The message has to point at the line, so that the user can find it in the file.
      EXPECT_THAT(error, HasSubstr("line"));
    }
  }
  std::vector<BilanParamRow> rows;
  std::string error;
  // A file that does not exist is no error: it reads as no rows.
  EXPECT_TRUE(ReadBilanParamFile(fs::path(dir.path().toStdString()) / "none.csv", &rows, &error));
  EXPECT_THAT(rows, IsEmpty());
}

class BilanParamTableTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    // The base may have skipped or failed without a usable database, and returning from its
    // SetUp() does not stop this one.
    if (IsSkipped() || HasFatalFailure()) return;
    // Two known words to start from, so that a load that changed nothing can be told from one that
    // emptied the table.
    ASSERT_OK(ReplaceBilanParamTable(db(), {{1, 1, "ancien"}, {1, 2, "mot"}}));
  }
  std::vector<std::string> words() {
    // Key order is insertion order, which lets the tests compare the words with the order of the
    // lines in the file.
    return texts("SELECT \"NOM\" FROM \"BilanParam\" ORDER BY \"PK_PARAM\"");
  }
  fs::path dataFolder() { return fresh().folder() / "DATA"; }
};

TEST_P(BilanParamTableTest, ALanguagesFileReplacesTheRows) {
  writeText(BilanParamFile(dataFolder(), 16),
            "TYPE;COTE;NOM\r\n1;1;Piatto\r\n1;2;Cavo\r\n2;1;Valgo\r\n");
  const BilanParamLoad load = LoadBilanParam(db(), dataFolder(), 16);
  EXPECT_TRUE(load.replaced);
  EXPECT_EQ(load.error, "");
  EXPECT_THAT(words(), ElementsAre("Piatto", "Cavo", "Valgo"));
  std::vector<BilanParamRow> rows;
  ASSERT_OK(ReadBilanParamTable(db(), &rows));
  // The words alone would not show swapped columns; the line "2;1;Valgo" must give type 2 and side
  // 1.
  EXPECT_EQ(rows[2], (BilanParamRow{2, 1, "Valgo"}));
}

// Nothing stored is lost for a file that cannot be used.
TEST_P(BilanParamTableTest, AFileThatCannotBeUsedChangesNothing) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    bool error;
  };
  // Having nothing to load is silent, while a wrong content is reported. In the last two cases a
  // good line comes first, so a load that stored rows as it went would leave "Piatto" behind.
  const Case cases[] = {
      {"no file", nullptr, false},
      {"an empty file", "", false},
      {"a header alone", "TYPE;COTE;NOM\r\n", false},
      {"a wrong line", "1;1;Piatto\r\nCavo\r\n", true},
      {"a row the table refuses, after good ones", "1;1;Piatto\r\n99999;1;Cavo\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = BilanParamFile(dataFolder(), 16);
    // Takes away the previous case's file, as "no file" has to mean none. Removing a file that is
    // not there does no harm.
    fs::remove(file);
    if (c.text) writeText(file, c.text);
    const BilanParamLoad load = LoadBilanParam(db(), dataFolder(), 16);
    EXPECT_FALSE(load.replaced);
    EXPECT_EQ(!load.error.empty(), c.error) << load.error;
    EXPECT_THAT(words(), ElementsAre("ancien", "mot"));
  }
}

TEST_P(BilanParamTableTest, AFileOf200000LinesIsStoredWhole) {
  constexpr int kLines = 200000;
  std::string text = "TYPE;COTE;NOM\r\n";
  // Type and side cycle through 0 to 6 and 0 to 2, so any row can be checked from its number
  // alone. Only the last name is made longer than the field.
  for (int n = 0; n < kLines; ++n)
    text += std::to_string(n % 7) + ";" + std::to_string(n % 3) + ";mot " + std::to_string(n) +
            (n == kLines - 1 ? " bien plus long que le champ" : "") + "\r\n";
  writeText(BilanParamFile(dataFolder(), 16), text);
  const BilanParamLoad load = LoadBilanParam(db(), dataFolder(), 16);
  ASSERT_TRUE(load.replaced) << load.error;
  std::vector<BilanParamRow> rows;
  ASSERT_OK(ReadBilanParamTable(db(), &rows));
  // Fatal, because the checks below index into the rows.
  ASSERT_EQ(rows.size(), size_t{kLines});
  EXPECT_EQ(rows.front(), (BilanParamRow{0, 0, "mot 0"}));
  // A row from the middle, to catch lines lost or reordered on the way: 123456 % 7 is 4 and 123456
  // % 3 is 0.
  EXPECT_EQ(rows[123456], (BilanParamRow{123456 % 7, 0, "mot 123456"}));
  EXPECT_EQ(rows.back(), (BilanParamRow{(kLines - 1) % 7, (kLines - 1) % 3, "mot 199999 bien plus"}))
      << "cut to the field's 20 characters, as a write through the table does";
}

TEST_P(BilanParamTableTest, SavingWritesTheRowsInUseIntoTheLanguagesFile) {
  std::string error;
  ASSERT_TRUE(SaveBilanParam(db(), dataFolder(), 12, &error)) << error;
  std::vector<BilanParamRow> rows;
  ASSERT_TRUE(ReadBilanParamFile(dataFolder() / "BilanParamFR" / "BilanParam.csv", &rows, &error));
  EXPECT_THAT(rows, ElementsAre(BilanParamRow{1, 1, "ancien"}, BilanParamRow{1, 2, "mot"}));
  // And what was saved comes back after other rows replaced it.
  ASSERT_OK(ReplaceBilanParamTable(db(), {}));
  // The table was emptied just before, so the two words can only come from the saved file.
  EXPECT_TRUE(LoadBilanParam(db(), dataFolder(), 12).replaced);
  EXPECT_THAT(words(), ElementsAre("ancien", "mot"));
  // An empty table overwrites no saved words.
  ASSERT_OK(ReplaceBilanParamTable(db(), {}));
  // Saving an empty table succeeds but must leave the file alone. Had it been written with a
  // header only, the reading below would find 0 rows instead of 2.
  ASSERT_TRUE(SaveBilanParam(db(), dataFolder(), 12, &error)) << error;
  ASSERT_TRUE(ReadBilanParamFile(dataFolder() / "BilanParamFR" / "BilanParam.csv", &rows, &error));
  EXPECT_EQ(rows.size(), 2u);
}

INSTANTIATE_PROGRAM_DB_TEST(BilanParamTableTest);

}  // namespace
}  // namespace vard99
