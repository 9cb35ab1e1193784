/*
 * Writes Paradox tables into a temporary folder, reads them back and compares the values, the
 * field types and, where it matters, the raw bytes. The widest test runs over the definitions in
 * schema::exchangeTables() and fills them through sample(), which makes a value from the field
 * type, row and column; the others use small tables built for one rule. Those rules cover the code
 * page, the cut of long texts, empty tables, names in another case and files that must be refused.
 * A read gives a result that tests false when it fails, so each test checks it before touching the
 * rows.
 */
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>

#include "maintenance/schema/scratch_tables.h"
#include "platform/paradox/paradox_table.h"
#include "platform/tests/temp_folder_test.h"

namespace {

using platform::db::Bytes;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::TableDef;
using platform::db::Value;
using platform::paradox::Row;

class ParadoxTableTest : public platform::testing::TempFolderTest {};

// Byte i is i * 31 + seed modulo 256, so a blob that is shifted, cut or taken from another row
// does not compare equal.
Bytes tablePattern(size_t n, int seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 31 + static_cast<size_t>(seed));
  return b;
}

// A value of the field's type that tells row `r` apart; texts in accented French.
Value sample(const FieldDef& f, int r, size_t column) {
  // Row 2, column 3 gives 203. The number stays unique as long as a table has no more than 100
  // columns.
  const int n = r * 100 + static_cast<int>(column);
  switch (f.type) {
    case FieldType::AutoInc: return r + 1;
    // Subtracting 50 makes the low columns of row 0 negative: column 3 gives -47, then 53 in row
    // 1.
    case FieldType::Long: return n - 50;
    case FieldType::Short: return static_cast<int>(column) - r;
    // A quarter is exact in binary, so the value can be compared with == after the round trip.
    case FieldType::Number: return n + 0.25;
    case FieldType::Alpha:
      // The cut is made on a QString, by characters: "Hé203" has 5 characters but 6 bytes in
      // UTF-8, and cutting bytes could split the é. The value must fit the field already, or the
      // writer would shorten it and the comparison fail.
      return QString::fromStdString("Hé" + std::to_string(n))
          .left(f.width > 0 ? f.width : 20)
          .toStdString();
    case FieldType::Memo: return std::string(static_cast<size_t>(300 * r + 3), 'e') + "é€";
    // The rows get 230400, 115200 and 76800 bytes, so large blobs of different lengths share one
    // blob file.
    case FieldType::Blob: return tablePattern(static_cast<size_t>(230400 / (r + 1)), n);
    case FieldType::Logical: return (n % 2) == 0;
    // Day 28 exists in every month, so the date stays valid whatever month the row gives.
    case FieldType::Date: return QDate(1950 + r, 1 + r, 28);
    case FieldType::Time: return QTime(13, 7, r);
  }
  return {};
}

TEST_F(ParadoxTableTest, EveryExchangeTableReadsBackAsWritten) {
  for (const TableDef& def : schema::exchangeTables()) {
    std::vector<Row> rows;
    for (int r = 0; r < 3; ++r) {
      Row row;
      for (size_t c = 0; c < def.fields.size(); ++c) row.push_back(sample(def.fields[c], r, c));
      rows.push_back(std::move(row));
    }
    // Column 0 holds the key and keeps its value; the emptied one is column 1 of the last row, so
    // each table needs at least two fields.
    rows.back()[1] = Value{};  // an empty value stays empty
    std::string error;
    ASSERT_TRUE(platform::paradox::writeTable(dir(), def, rows, &error)) << error;
    for (const char* ext : {".DB", ".PX", ".MB"})
      EXPECT_TRUE(std::filesystem::exists(dir() / (def.name + ext))) << def.name << ext;

    const auto back = platform::paradox::readTable(dir() / (def.name + ".DB"), &error);
    ASSERT_TRUE(back) << error;
    // Stops here on a wrong field count, since the loops below index the fields and values read by
    // the columns written.
    ASSERT_EQ(back->def.fields.size(), def.fields.size()) << def.name;
    for (size_t c = 0; c < def.fields.size(); ++c) {
      EXPECT_EQ(back->def.fields[c].name, def.fields[c].name);
      EXPECT_EQ(back->def.fields[c].type, def.fields[c].type) << def.name << "." << def.fields[c].name;
    }
    ASSERT_EQ(back->rows.size(), rows.size()) << def.name;
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < def.fields.size(); ++c)
        EXPECT_TRUE(back->rows[r][c] == rows[r][c])
            << def.name << " row " << r << " " << def.fields[c].name << ": got "
            << back->rows[r][c].asString() << " wanted " << rows[r][c].asString();
  }
}

TEST_F(ParadoxTableTest, TextsAreCodePage1252InTheFile) {
  const TableDef def{"T", {{"K", FieldType::AutoInc, 0}, {"NOM", FieldType::Alpha, 10}}, {}, {}};
  ASSERT_TRUE(platform::paradox::writeTable(dir(), def, {{1, "Dupré€"}}, nullptr));
  const std::string bytes = readBytes(dir() / "T.DB");
  // In page 1252 é is E9 and € is 80. The euro sign matters: Latin-1 has no place for it, so that
  // encoding would not pass.
  EXPECT_NE(bytes.find("Dupr\xE9\x80"), std::string::npos);
  EXPECT_EQ(bytes.find("Dupré"), std::string::npos);
}

TEST_F(ParadoxTableTest, AnAlphaLongerThanItsWidthIsCut) {
  const TableDef def{"T", {{"K", FieldType::AutoInc, 0}, {"CP", FieldType::Alpha, 5}}, {}, {}};
  // Seven characters go into a width of five: the write succeeds and keeps the first five instead
  // of refusing the row.
  ASSERT_TRUE(platform::paradox::writeTable(dir(), def, {{1, "1234567"}}, nullptr));
  const auto back = platform::paradox::readTable(dir() / "T.DB", nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rows[0][1].asString(), "12345");
}

TEST_F(ParadoxTableTest, AnEmptyTableHasItsThreeFiles) {
  const TableDef& def = schema::exchangeTables().front();
  ASSERT_TRUE(platform::paradox::writeTable(dir(), def, {}, nullptr));
  for (const char* ext : {".DB", ".PX", ".MB"})
    EXPECT_TRUE(std::filesystem::exists(dir() / (def.name + ext))) << ext;
  const auto back = platform::paradox::readTable(dir() / (def.name + ".DB"), nullptr);
  // A table without rows is a successful read with an empty list, which is not the same as a
  // failed read.
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->rows.empty());
}

TEST_F(ParadoxTableTest, FieldsAndTheBlobFileAreFoundWhateverTheirCase) {
  const TableDef def{"TmpData", {{"ID_Acq", FieldType::AutoInc, 0}, {"Data", FieldType::Blob, 0}}, {}, {}};
  ASSERT_TRUE(platform::paradox::writeTable(dir(), def, {{1, tablePattern(5000, 3)}}, nullptr));
  // Table and blob file end up in different cases, tmpdata.db and TMPDATA.mb, so the blob file
  // cannot be found by merely swapping the extension.
  std::filesystem::rename(dir() / "TmpData.DB", dir() / "tmpdata.db");
  std::filesystem::rename(dir() / "TmpData.MB", dir() / "TMPDATA.mb");
  const auto back = platform::paradox::readTable(dir() / "tmpdata.db", nullptr);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->value(back->rows[0], "DATA") == Value(tablePattern(5000, 3)));
  EXPECT_TRUE(back->value(back->rows[0], "NoSuchField").isNull());
}

TEST_F(ParadoxTableTest, AMissingBlobFileOrAnUnknownFileIsRefused) {
  const TableDef def{"T", {{"K", FieldType::AutoInc, 0}, {"Data", FieldType::Blob, 0}}, {}, {}};
  ASSERT_TRUE(platform::paradox::writeTable(dir(), def, {{1, tablePattern(5000, 3)}}, nullptr));
  // Without its blob file the whole table is refused, with a reason, rather than read with the
  // blob left empty.
  std::filesystem::remove(dir() / "T.MB");
  std::string error;
  EXPECT_FALSE(platform::paradox::readTable(dir() / "T.DB", &error));
  EXPECT_FALSE(error.empty());
  writeBytes(dir() / "junk.db", std::string(3000, 'x'));
  // The error pointer may be null on a failing read as well; the result alone then tells of the
  // refusal.
  EXPECT_FALSE(platform::paradox::readTable(dir() / "junk.db", nullptr));
}

}  // namespace
