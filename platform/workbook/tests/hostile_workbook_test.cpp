// Workbooks that are damaged or built to harm: refused with a message naming what does
// not read, within bounds of memory and time; numbers no spreadsheet reads never written.
#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <limits>

#include "platform/tests/temp_folder_test.h"
#include "platform/workbook/tests/openpyxl_reader.h"
#include "platform/workbook/workbook_files.h"

namespace platform::workbook {
namespace {

using platform::testing::TempFolderTest;
using namespace platform::workbook::testing;

// The sheet is reached by its r:id, "rId1", which must match the Id in kRelationships; the Target
// there, taken from xl/, is the sheet part that workbookOf adds.
constexpr const char* kWorkbookXml =
    R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Calculs" sheetId="1" r:id="rId1"/></sheets></workbook>)";
constexpr const char* kRelationships =
    R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";

// Builds small packages by hand with libzip, so that a test controls the exact XML of the sheet
// and can patch the zip's bytes afterwards.
class HostileWorkbook : public TempFolderTest {
 protected:
  // A workbook of one sheet "Calculs" holding `sheetData` (the inside of <sheetData>),
  // with the shared strings given.
  std::filesystem::path workbookOf(const std::string& sheetData, const std::string& strings = {}) {
    // Held in a member because zip_source_buffer keeps only a pointer to the bytes, which libzip
    // reads at zip_close; the strings must live and stay unchanged until then.
    parts_ = {kWorkbookXml, kRelationships,
              "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>",
              "<sst>" + strings + "</sst>"};
    const auto file = dir() / "in.xlsx";
    int err = 0;
    // ZIP_TRUNCATE drops the content of an earlier in.xlsx, so one test can build several
    // workbooks in turn.
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    const char* names[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                           "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"};
    for (size_t i = 0; i < parts_.size(); ++i)
      zip_file_add(z, names[i], zip_source_buffer(z, parts_[i].data(), parts_[i].size(), 0), 0);
    EXPECT_EQ(zip_close(z), 0);
    return file;
  }
  // Expects the reading to fail and returns its message, for the caller to check the wording.
  std::string refusal(const std::filesystem::path& file) {
    Workbook book;
    std::string error;
    EXPECT_FALSE(readWorkbook(file, &book, &error));
    return error;
  }

 private:
  std::vector<std::string> parts_;
};

TEST_F(HostileWorkbook, ASheetDeclaringTwoToTheFortyBytesIsRefusedWithAMessage) {
  std::string zip = readBytes(workbookOf(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"));
  // At this size the length of the central directory fits in the two low bytes that are read and
  // patched below.
  ASSERT_LT(zip.size(), 2048u);
  // The sheet's sizes in its zip64 form: the central directory entry says "see the extra
  // field", whose unpacked size is 2^40.
  const size_t central = zip.rfind("PK\x01\x02", zip.find("xl/worksheets/sheet1.xml", zip.find("PK\x01\x02")));
  // The name is searched from the first central entry on, to pass over the local header that also
  // carries it; rfind then steps back to the signature of the entry holding that name.
  ASSERT_NE(central, std::string::npos);
  std::string big(8, '\0');
  big[5] = 1;  // 2^40, little-endian
  // Lengths are little-endian, and the casts to uint8_t keep a byte above 0x7F from being
  // sign-extended. A central entry has 46 fixed bytes, then its name, then its extra field.
  const uint16_t nameLength = static_cast<uint8_t>(zip[central + 28]) | static_cast<uint8_t>(zip[central + 29]) << 8;
  const uint16_t extraLength = static_cast<uint8_t>(zip[central + 30]) | static_cast<uint8_t>(zip[central + 31]) << 8;
  // Offset 24 is the unpacked size; all bits set is how zip64 says that the real value lies in the
  // extra field.
  for (int i = 0; i < 4; ++i) zip[central + 24 + static_cast<size_t>(i)] = '\xFF';
  // Field id 1, then a data length of 8, both in two little-endian bytes. The explicit count of 4
  // is needed because the literal holds zero bytes.
  const std::string extra = std::string("\x01\x00\x08\x00", 4) + big;
  // Added after any extra data already there, and behind every local header, so the offsets that
  // the central entries hold stay right.
  zip.insert(central + 46 + nameLength + extraLength, extra);
  zip[central + 30] = static_cast<char>(extraLength + extra.size());
  // The end record's offset of the central directory is unchanged; its size grew.
  const size_t end = zip.rfind("PK\x05\x06");
  const uint32_t size = static_cast<uint8_t>(zip[end + 12]) | static_cast<uint8_t>(zip[end + 13]) << 8;
  zip[end + 12] = static_cast<char>(size + extra.size());
  zip[end + 13] = static_cast<char>((size + extra.size()) >> 8);
  writeBytes(dir() / "in.xlsx", zip);
  const std::string error = refusal(dir() / "in.xlsx");
  EXPECT_NE(error.find("la partie xl/worksheets/sheet1.xml annonce 1099511627776 octets"),
            std::string::npos)
      << error;
}

TEST_F(HostileWorkbook, APartPastItsBoundIsRefusedWhetherItSaysSoOrNot) {
  // 40 MiB of blank cells, a few kilobytes in the zip.
  std::string blanks;
  blanks.reserve(size_t{40} << 20);
  blanks += R"(<row r="1">)";
  while (blanks.size() < (size_t{40} << 20)) blanks += "<c/><c/><c/><c/><c/><c/><c/><c/>";
  blanks += "</row>";
  const auto file = workbookOf(blanks);
  blanks.clear();
  // The file stays under 1 MiB while its sheet unpacks to 40, so its size on disk gives no hint of
  // what reading it would take.
  EXPECT_LT(std::filesystem::file_size(file), size_t{1} << 20);
  std::string error = refusal(file);
  // Only the first digits are compared: 40 MiB is 41943040 bytes, and the tags around the cells
  // add a few more.
  EXPECT_NE(error.find("la partie xl/worksheets/sheet1.xml annonce 41943"), std::string::npos) << error;
  // The same part declaring 1000 bytes: stopped as it inflates.
  std::string zip = readBytes(file);
  const size_t central = zip.rfind("PK\x01\x02", zip.find("xl/worksheets/sheet1.xml", zip.find("PK\x01\x02")));
  // A local header has 30 fixed bytes before the name, so starting 40 bytes ahead of the name's
  // first occurrence finds its signature.
  const size_t local = zip.find("PK\x03\x04", zip.find("xl/worksheets/sheet1.xml") - 40);
  // The unpacked size is at offset 24 of the central entry and 22 of the local header. Both get
  // 0x03E8, which is 1000, so that the two agree on the false size.
  for (const size_t at : {central + 24, local + 22})
    zip[at] = '\xE8', zip[at + 1] = '\x03', zip[at + 2] = 0, zip[at + 3] = 0;
  writeBytes(file, zip);
  error = refusal(file);
  EXPECT_FALSE(error.empty());
}

TEST_F(HostileWorkbook, CellsPastTheirCountAreRefused) {
  // Rows of 16384 blank cells, as many as the sheet's columns, past the count in all.
  std::string row = "<row>";
  for (int i = 0; i < 16384; ++i) row += "<c/>";
  row += "</row>";
  std::string blanks;
  // 64 rows of 16384 cells make exactly 1048576, the bound itself; the 65th goes past it.
  for (int i = 0; i < 65; ++i) blanks += row;
  const std::string error = refusal(workbookOf(blanks));
  EXPECT_NE(error.find("plus de 1048576 cellules"), std::string::npos) << error;
}

TEST_F(HostileWorkbook, ACellThatDoesNotReadIsNamed) {
  // Each sheet has one faulty value, and `named` is the piece of the message that must point to
  // it. XFE is column 16385, one past XFD; the very long name would overflow an int if its letters
  // or digits were all counted; 2024-02-30 has the form of a date but is no day of the calendar.
  const struct {
    std::string sheetData;
    const char* named;
  } cases[] = {
      {R"(<row r="2"><c r="B2" t="s"><v>7</v></c></row>)",
       "feuille « Calculs », cellule B2 : texte partagé « 7 » absent du classeur"},
      {R"(<row r="2"><c r="B2" t="s"><v>-1</v></c></row>)", "cellule B2 : texte partagé « -1 »"},
      {R"(<row r="3"><c r="A0"><v>1</v></c></row>)", "cellule « A0 » : adresse illisible"},
      {R"(<row r="3"><c r="XFE3"><v>1</v></c></row>)", "cellule « XFE3 » : adresse illisible"},
      {R"(<row r="3"><c r="AAAAAAAAAAAAAAAAAAAAAAA99999999999999999"><v>1</v></c></row>)",
       "adresse illisible"},
      {R"(<row r="4"><c r="C4"><v>douze</v></c></row>)", "cellule C4 : nombre illisible « douze »"},
      // A row number past the sheet, from which the next row would be counted.
      {R"(<row r="2147483647"/><row><c><v>1</v></c></row>)",
       "feuille « Calculs » : ligne « 2147483647 » hors de la feuille"},
      {R"(<row r="0"><c><v>1</v></c></row>)", "ligne « 0 » hors de la feuille"},
      {R"(<row r="5"><c r="E5" t="d"><v>pas une date</v></c></row>)",
       "cellule E5 : date illisible « pas une date »"},
      {R"(<row r="5"><c r="E5" t="d"><v>2024-02-30</v></c></row>)",
       "cellule E5 : date illisible « 2024-02-30 »"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    // The one shared string has index 0, so both 7 and -1 name none.
    const std::string error = refusal(workbookOf(c.sheetData, "<si><t>un</t></si>"));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

TEST_F(HostileWorkbook, CellsWithoutANameFollowTheirRow) {
  Workbook book;
  std::string error;
  ASSERT_TRUE(readWorkbook(workbookOf(R"(<row r="5"><c><v>1</v></c><c r="D5"><v>2</v></c><c><v>3</v></c></row>)"),
                           &book, &error))
      << error;
  // The first cell takes column 1, D5 moves the count to column 4, and the unnamed cell after it
  // takes column 5.
  const Sheet& s = book.sheet(0);
  EXPECT_EQ(s.cell(5, 1).number, 1);
  EXPECT_EQ(s.cell(5, 4).number, 2);
  EXPECT_EQ(s.cell(5, 5).number, 3);
}

TEST_F(HostileWorkbook, ANonFiniteNumberIsWrittenAsAnEmptyCellAndTheFileOpens) {
  Workbook book;
  Sheet* sheet = book.addSheet("Calculs", nullptr);
  sheet->assign(1, 1, "Poussée");
  for (int c = 2; c <= 4; ++c) {
    // The cells are set directly as numbers, since numberFromText yields neither an infinity nor a
    // NaN from a text.
    Cell cell;
    cell.kind = Cell::Kind::Number;
    // B1 gets infinity, C1 NaN and D1 the ordinary 24, which shows that a finite neighbour is
    // still written.
    cell.number = c == 2 ? std::numeric_limits<double>::infinity()
                  : c == 3 ? std::nan("")
                           : 24;
    sheet->setCell(1, c, cell);
  }
  std::string error;
  ASSERT_TRUE(writeWorkbook(dir() / "out.xlsx", book, &error)) << error;
  const QJsonObject s = sheetOf(readWithOpenpyxl(dir() / "out.xlsx"), "Calculs");
  EXPECT_EQ(cellOf(s, "A1"), (QJsonArray{"s", "Poussée"}));
  // cellOf gives an empty array for a cell that openpyxl reports as blank, so no number or error
  // text took the value's place.
  EXPECT_TRUE(cellOf(s, "B1").isEmpty());
  EXPECT_TRUE(cellOf(s, "C1").isEmpty());
  EXPECT_EQ(cellOf(s, "D1"), (QJsonArray{"n", 24}));
}

}  // namespace
}  // namespace platform::workbook
