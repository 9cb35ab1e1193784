// The text file exports of the current acquisition: the APD file, the milling point
// files and the matrix files, compared byte for byte with files written by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/tests/stored_acquisition_fixture.h"
#include "acquisition/walkway_acquisition.h"
#include "exports/apd_file.h"
#include "exports/text_file_exports.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/tests/scoped_locale.h"
#include "vardbox.h"

namespace vardbox {
namespace {

namespace fs = std::filesystem;
using namespace vardbox::testing;

// An image of `lines` lines of `columns` sensors holding `cells`.
Bytes Grid(int columns, int lines, const std::vector<Cell>& cells) {
  // The product is formed in std::size_t, and the cells not listed stay 0.
  Bytes b(std::size_t(columns) * lines, 0);
  // Images are stored line after line, one byte per sensor: on 48 columns the cell {10, 20, 101}
  // goes to byte 10 * 48 + 20 = 500. A later cell overwrites an earlier one at the same place.
  // Nothing checks the bounds, so the cells must lie inside the grid.
  for (const Cell& c : cells) b[std::size_t(c.line) * columns + c.column] = c.value;
  return b;
}

// Images follow one another without header or padding, so image k starts at k times the image
// size. The two arguments must be different objects, since the insertion may move the bytes being
// read.
void Append(Bytes& stream, const Bytes& image) { stream.insert(stream.end(), image.begin(), image.end()); }

// Binary mode keeps CR LF pairs and raw sensor bytes unchanged on Windows, which the byte for byte
// comparisons need. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The lines of a CR LF text, without their ends.
std::vector<std::string> Lines(const std::string& text) {
  // Text after the last CR LF is dropped, and two CR LF in a row give an empty entry: "a\r\n\r\n"
  // becomes "a" and "". The tests rely on that to see the blank lines between blocks.
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(text.substr(from, end - from));
  return lines;
}

// The expected windows and file sizes below are worked out for this plate side, so changing it
// means recomputing them.
constexpr int kSide = 48;
constexpr int kDynamicImages = 100;

// Base of the suites below. Hold fills the global CurrentAcqui directly, without a load, and the
// exports under test take their data from there and write under the folder of home_.
class TextFileExports : public ::testing::Test {
 protected:
  // The current acquisition, as VDLoadData leaves it, with the stream given.
  TAcqui& Hold(TAcqType type, int columns, int lines, int recorded, const Bytes& stream) {
    // This changes the global object in place, so a second call in the same test replaces the
    // fields set here and leaves the others, such as Results, as they were.
    TAcqui& a = *CurrentAcqui;
    a.IdAcq = 7;
    a.Loaded = true;
    a.TypeAcq = type;
    a.Plate.NbCapX = static_cast<uint16_t>(columns);
    a.Plate.NbCapY = static_cast<uint16_t>(lines);
    a.Plate.DimCapX = 7.62f;
    a.Plate.DimCapY = 7.62f;
    a.Plate.SensorCount = static_cast<uint16_t>(columns * lines);
    // One byte per sensor, so the image size in bytes equals the sensor count. The largest plate
    // here, 192 x 64 = 12288, still fits 16 bits.
    a.DimImage = a.Plate.SensorCount;
    // This counts the recorded images only. The stream may be longer, because the maximum images
    // of a dynamic recording come after them without being counted.
    a.NbImages = static_cast<uint16_t>(recorded);
    // 50 Hz is a period of 1000 / 50 = 20 ms, the TimeDiff expected in the APD file.
    a.Frequence = 50;
    a.Images = stream;
    return a;
  }

  // Two-feet dynamic on 48 x 48: 100 images at 50 Hz, the left step in the first 50
  // (lines 10-20, columns 5-10, value 40 + k), the right step in the next 50 (lines 12-22,
  // columns 30-36, value 100 + k - 50), then the two maximum images.
  TAcqui& HoldDynamic() {
    Bytes stream;
    for (int k = 0; k < kDynamicImages; ++k) {
      // The values rise by one per image, 40 to 89 for the left step and 100 to 149 for the right,
      // so a value read back tells which image it came from.
      Append(stream, k < 50 ? Grid(kSide, kSide, Block(10, 20, 5, 10, 40 + k))
                            : Grid(kSide, kSide, Block(12, 22, 30, 36, 100 + k - 50)));
    }
    // The block of a step does not move and its values only rise, so its maximum image equals its
    // last image: 89 on the left, 149 on the right.
    Append(stream, Grid(kSide, kSide, Block(10, 20, 5, 10, 89)));
    Append(stream, Grid(kSide, kSide, Block(12, 22, 30, 36, 149)));
    // The stream holds 102 images but 100 are declared, which leaves the two maximum images at
    // indexes 100 and 101.
    return Hold(TAcqType::TwoFeet, kSide, kSide, kDynamicImages, stream);
  }

  fs::path File(const std::string& name) const { return home_.folder() / name; }
  // The spelling can be changed to test that the folder is found whatever its case. Calling this
  // when the folder already exists is harmless.
  fs::path MakeLink(const char* spelling = "link") const {
    fs::create_directory(File(spelling));
    return File(spelling);
  }

  // Members are built in this order and destroyed in the reverse one, so the folder exists before
  // state_ is set up and outlives it.
  LibraryHome home_;
  EngineState state_;
};

// ---- APD ----

class Apd : public TextFileExports {
 protected:
  // A static acquisition has a single image and no maximum images after it.
  TAcqui& HoldStatic(const std::vector<Cell>& cells) {
    return Hold(TAcqType::Static, kSide, kSide, 1, Grid(kSide, kSide, cells));
  }
  static std::vector<Cell> GoldenFootprint() {
    return {{10, 20, 101}, {10, 21, 102}, {11, 20, 111}, {11, 21, 112}, {12, 20, 121}, {12, 21, 122}};
  }
  // The companion of "Kostra_SL.apd", in Windows-1252 as the host writes it.
  void WriteCompanion(const std::string& patientLines) const {
    // The companion's name has no foot suffix, so the export has to get from "Kostra_SL.apd" to
    // "Kostra.ini". The [Exam] section that follows also holds a Date, which must not end up among
    // the patient's fields.
    home_.write("Kostra.ini", "[Patient]\r\n" + patientLines + "[Exam]\r\nDate=x\r\n");
  }
  std::string Export(uint8_t foot, const char* name = "Kostra_SL.apd") {
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not compile
    // in a function that returns a string.
    EXPECT_EQ(VDExportAsAPD(File(name).c_str(), foot), 1);
    return ReadFile(File(name));
  }
  // The file with its Date and Time values, which the clock gives, checked and taken out.
  static std::string Undated(const std::string& text, std::string* date = nullptr) {
    std::smatch m;
    // The two keys must be on consecutive lines, and the CR LF on both sides make sure that whole
    // lines are matched.
    const std::regex stamp("\r\nDate=(\\d\\d-\\d\\d-\\d{4})\r\nTime=(\\d\\d:\\d\\d:\\d\\d)\r\n");
    EXPECT_TRUE(std::regex_search(text, m, stamp)) << text.substr(0, 200);
    // Without a match the text is returned as it is, so the caller's comparison fails and shows
    // the real content.
    if (m.empty()) return text;
    if (date != nullptr) *date = m[1];
    // The prefix and suffix point into the text passed in, so they are copied to a new string
    // before that text can go away.
    return m.prefix().str() + "\r\nDate=D\r\nTime=T\r\n" + m.suffix().str();
  }
};

TEST_F(Apd, AStaticFootIsTheFileWrittenByHand) {
  HoldStatic(GoldenFootprint());
  WriteCompanion(
      "PatientId=12\r\nUniqId=A7\r\nFirstName=Dupont\r\nLastName=Marie\r\n"
      "BirthDate=12/03/1961\r\nSex=female\r\nWeight=61\r\nHeight=165\r\nShoeSize=39\r\n"
      "Address=3 rue des Lilas\r\nZipCode=1204\r\nCity=Gen\xE8ve\r\nNote=\r\n");
  // The companion's BirthDate comes out as BirthDay, and keys such as Weight have no counterpart
  // here. The sensor pitch of 7.62 mm is written as 8. In the data every number is followed by a
  // tab, the last one of a line too.
  const std::string golden =
      "[General]\r\n"
      "description=QL Importfile\r\n"
      "Source=Kostra\r\n"
      "ApdVersion=2.00\r\n"
      "Date=D\r\n"
      "Time=T\r\n"
      "UnitDistance=mm\r\n"
      "UnitPressure=\r\n"
      "UnitTime=ms\r\n"
      "[Customer]\r\n"
      "SpeakTo=\r\n"
      "AcadDegree=\r\n"
      "FirstName=Dupont\r\n"
      "LastName=Marie\r\n"
      "BirthDay=12/03/1961\r\n"
      "Sex=female\r\n"
      "Street=3 rue des Lilas\r\n"
      "City=Gen\xE8ve\r\n"
      "ZIPCode=1204\r\n"
      "Country=\r\n"
      "Remark=\r\n"
      "FootSide=L\r\n"
      "Size=39\r\n"
      "[Technical]\r\n"
      "MinIdx=0\r\n"
      "MaxIdx=0\r\n"
      "MaxSensorsX=48\r\n"
      "MaxSensorsY=48\r\n"
      "StartSensX=9\r\n"
      "StartSensY=19\r\n"
      "SensCountX=6\r\n"
      "SensCountY=5\r\n"
      "LDistX=8\r\n"
      "LDistY=8\r\n"
      "\r\n"
      "[Data]\r\n"
      "0\t0\t0\t0\t0\t\r\n"
      "0\t101\t102\t0\t0\t\r\n"
      "0\t111\t112\t0\t0\t\r\n"
      "0\t121\t122\t0\t0\t\r\n"
      "0\t0\t0\t0\t0\t\r\n"
      "0\t0\t0\t0\t0\t\r\n"
      "\r\n";
  std::string date;
  EXPECT_EQ(Undated(Export(1), &date), golden);
  EXPECT_EQ(date, QDate::currentDate().toString("dd-MM-yyyy").toStdString());
}

TEST_F(Apd, DateAndTimeAreTheDayAndTheSecondOfTheCall) {
  HoldStatic(GoldenFootprint());
  // Day, month, hour, minute and second all have one digit, so the expected text proves both the
  // leading zeros and the day-month-year order.
  const QDateTime at(QDate(2026, 3, 5), QTime(7, 4, 9));
  // The text is built directly with a given time, so this test depends neither on the clock nor on
  // a file.
  const std::string text = BuildApdFile(*CurrentAcqui, 1, {}, at, 0);
  EXPECT_NE(text.find("\r\nDate=05-03-2026\r\nTime=07:04:09\r\n"), std::string::npos);
}

TEST_F(Apd, TheWindowKeepsTheFirstLineAndColumnAndIsZeroBeyondThePlate) {
  const struct {
    const char* name;
    std::vector<Cell> cells;
    uint8_t foot;
    const char* technical;  // StartSensX .. SensCountY
    std::vector<std::string> firstLines;
    std::vector<std::string> lastLines;
  } cases[] = {
      {"a footprint at line 0 and column 0 only widens by the margins",
       Block(0, 2, 0, 1, 50),
       1,
       "StartSensX=0\r\nStartSensY=0\r\nSensCountX=5\r\nSensCountY=4\r\n",
       {"50\t50\t0\t0\t", "50\t50\t0\t0\t"},
       {"0\t0\t0\t0\t"}},
      // The sensors of the next line's first column lie where the window's last column
      // would read them: the cells beyond the last column and line are 0 all the same.
      {"a footprint at the last line and column",
       [] {
         // The 99s in column 0 stretch the window's lines, from 40 - 1 = 39 up to 49, but not its
         // columns, which start at 46 - 1 = 45. Lines and columns 48 and 49 are past the plate.
         auto c = Block(45, 47, 46, 47, 60);
         for (int l = 40; l < kSide; ++l) c.push_back({l, 0, 99});
         return c;
       }(),
       2,
       "StartSensX=39\r\nStartSensY=45\r\nSensCountX=11\r\nSensCountY=5\r\n",
       {"0\t0\t0\t0\t0\t"},
       {"0\t60\t60\t0\t0\t", "0\t60\t60\t0\t0\t", "0\t0\t0\t0\t0\t", "0\t0\t0\t0\t0\t"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case replaces the image held and overwrites the file of the case before.
    HoldStatic(c.cells);
    const std::string text = Export(c.foot);
    EXPECT_NE(text.find(c.technical), std::string::npos) << text;
    const std::vector<std::string> lines = Lines(text);
    const auto data = std::find(lines.begin(), lines.end(), "[Data]");
    ASSERT_NE(data, lines.end());
    // The range leaves out the [Data] header and the empty line that closes the block, so only
    // rows of cells remain.
    const std::vector<std::string> got(data + 1, lines.end() - 1);
    // This guards the iterator arithmetic below, which would leave the vector if the block were
    // too short.
    ASSERT_GE(got.size(), c.firstLines.size() + c.lastLines.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + c.firstLines.size()), c.firstLines);
    EXPECT_EQ(std::vector<std::string>(got.end() - c.lastLines.size(), got.end()), c.lastLines);
    EXPECT_EQ(lines.back(), "") << "the block ends with an empty line";
  }
}

TEST_F(Apd, ADynamicRecordingGivesOneBlockPerImageOfTheFootWithAPointedPeriod) {
  // French writes decimals with a comma, so this locale shows whether the period is formatted
  // without regard to it: TimeDiff has to be 20.0, not 20,0.
  ScopedLocale french(kFrenchLocale);
  if (!french.available()) GTEST_SKIP() << "no French locale";
  HoldDynamic();
  const struct {
    uint8_t foot;
    const char* side;
    const char* windowStart;  // StartSensX .. SensCountY
    std::string first;        // the second line of [Data1] and of [Data50]
    std::string last;
  } cases[] = {
      {1, "L", "StartSensX=9\r\nStartSensY=4\r\nSensCountX=14\r\nSensCountY=9\r\n",
       "0\t40\t40\t40\t40\t40\t40\t0\t0\t", "0\t89\t89\t89\t89\t89\t89\t0\t0\t"},
      {2, "R", "StartSensX=11\r\nStartSensY=29\r\nSensCountX=14\r\nSensCountY=10\r\n",
       "0\t100\t100\t100\t100\t100\t100\t100\t0\t0\t",
       "0\t149\t149\t149\t149\t149\t149\t149\t0\t0\t"},
      {0, "B", "StartSensX=9\r\nStartSensY=4\r\nSensCountX=14\r\nSensCountY=9\r\n",
       "0\t40\t40\t40\t40\t40\t40\t0\t0\t", "0\t89\t89\t89\t89\t89\t89\t0\t0\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    const std::string text = Export(c.foot, "Kostra_DL.apd");
    EXPECT_NE(text.find("\r\nFootSide=" + std::string(c.side) + "\r\n"), std::string::npos);
    // The indexes count within the step, so the right foot also goes from 1 to 50 although its
    // images are the 51st to the 100th of the recording.
    EXPECT_NE(text.find("[Technical]\r\nTimeDiff=20.0\r\nMinIdx=1\r\nMaxIdx=50\r\n"),
              std::string::npos);
    EXPECT_NE(text.find(c.windowStart), std::string::npos);
    const std::vector<std::string> lines = Lines(text);
    // A header that is absent gives end(), which is why an ASSERT comes before the block is read.
    const auto at = [&](const std::string& header) {
      return std::find(lines.begin(), lines.end(), header);
    };
    // [Data] is the maximum image, [Data1] the step's first image, [Data50] its last.
    ASSERT_NE(at("[Data]"), lines.end());
    // Two lines down skips the header and the margin line of zeros, and lands on the first line of
    // the footprint.
    EXPECT_EQ(*(at("[Data]") + 2), c.last);
    ASSERT_NE(at("[Data1]"), lines.end());
    EXPECT_EQ(*(at("[Data1]") + 2), c.first);
    ASSERT_NE(at("[Data50]"), lines.end());
    const std::string lastStepImage = c.foot == 2 ? "149" : "89";
    EXPECT_THAT(*(at("[Data50]") + 2), ::testing::HasSubstr("\t" + lastStepImage + "\t"));
    EXPECT_EQ(at("[Data51]"), lines.end());
    EXPECT_EQ(*(at("[Data1]") - 1), "") << "an empty line before every block";
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  }
}

TEST_F(Apd, ThePatientFieldsComeFromTheCompanionWhenThereIsOne) {
  HoldStatic(GoldenFootprint());
  // Without a companion the patient keys are still written, with nothing after the equals sign.
  // When both birth keys are present BirthDay wins. The last case is one character of three UTF-8
  // bytes, and it must give one question mark, not three.
  const struct {
    const char* name;
    const char* companion;  // null: no companion file
    std::vector<std::string> expected;
  } cases[] = {
      {"no companion", nullptr,
       {"FirstName=", "LastName=", "BirthDay=", "City=", "Size=", "FootSide=R"}},
      {"BirthDay before BirthDate", "[Patient]\r\nBirthDay=01/01/1950\r\nBirthDate=02/02/1960\r\n",
       {"BirthDay=01/01/1950"}},
      {"a companion in UTF-8 gives the same Windows-1252 byte",
       "[Patient]\r\nCity=Gen\xC3\xA8ve\r\n", {"City=Gen\xE8ve"}},
      {"a character the code page lacks", "[Patient]\r\nLastName=\xE6\x9D\x8E\r\n",
       {"LastName=?"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The export name is the same for all cases, so a companion left by the previous case would be
    // picked up here.
    fs::remove(File("Kostra.ini"));
    if (c.companion != nullptr) home_.write("Kostra.ini", c.companion);
    const std::vector<std::string> lines = Lines(Export(2));
    // Contains compares whole lines, so "City=" matches only when the value is empty.
    for (const std::string& line : c.expected) EXPECT_THAT(lines, ::testing::Contains(line));
  }
}

TEST_F(Apd, RefusalsAndFailedWritesLeaveTheEarlierFileWhole) {
  // This must come before HoldStatic, since it needs the state in which nothing is loaded.
  EXPECT_EQ(VDExportAsAPD(File("a_SL.apd").c_str(), 1), -1) << "nothing loaded";
  HoldStatic(GoldenFootprint());
  CurrentAcqui->IdAcq = 0;
  EXPECT_EQ(VDExportAsAPD(File("a_SL.apd").c_str(), 1), -1) << "no key";
  CurrentAcqui->IdAcq = 7;
  // These types are refused with -2 before anything is created, which the exists check after the
  // loop confirms.
  for (const TAcqType type : {TAcqType::Sequence, TAcqType::Walkway, TAcqType::Coupled}) {
    CurrentAcqui->TypeAcq = type;
    EXPECT_EQ(VDExportAsAPD(File("a_SL.apd").c_str(), 1), -2);
  }
  EXPECT_FALSE(home_.exists("a_SL.apd"));
  CurrentAcqui->TypeAcq = TAcqType::Static;
  EXPECT_EQ(VDExportAsAPD((home_.folder() / "missing" / "a_SL.apd").c_str(), 1), -3);
  // A folder that already has the target's name makes the write fail, and it must still be there
  // afterwards.
  fs::create_directory(File("taken_SL.apd"));
  EXPECT_EQ(VDExportAsAPD(File("taken_SL.apd").c_str(), 1), -3) << "a folder of that name";
  EXPECT_TRUE(fs::is_directory(File("taken_SL.apd")));
  home_.write("old_SL.apd", "earlier");
  EXPECT_EQ(VDExportAsAPD(File("old_SL.apd").c_str(), 1), 1);
  EXPECT_EQ(ReadFile(File("old_SL.apd")).substr(0, 9), "[General]") << "replaced";
  // A name that contains ".apd" but does not end with it, such as "old_SL.apd.tmp", would be a
  // leftover of a write.
  for (const auto& entry : fs::directory_iterator(home_.folder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.find(".apd") == std::string::npos || name.ends_with(".apd"))
        << name << ": no scratch file is left";
  }
}

// ---- Matrices ----

class Matrix : public TextFileExports {
 protected:
  std::string Export(uint8_t foot, int32_t format, const char* name = "m.txt") {
    // Format 1 gives text and 2 raw bytes, chosen by the low byte of the value.
    EXPECT_EQ(VDExportMatrix(File(name).c_str(), foot, format), 1);
    return ReadFile(File(name));
  }
};

TEST_F(Matrix, TheTextFormIsTheFileWrittenByHandWithValuesBelowTheThresholdAsZero) {
  // 4 x 4 static: 30 is the threshold itself, 29 one below.
  Hold(TAcqType::Static, 4, 4, 1,
       Grid(4, 4, {{0, 1, 30}, {1, 2, 29}, {2, 0, 255}, {3, 3, 31}}));
  // A value equal to the threshold is kept and only smaller ones become 0, hence 30 stays and 29
  // does not.
  SensorThreshold = 30;
  // Every number is followed by a comma, including the last of a line, and the title counts images
  // from 1.
  EXPECT_EQ(Export(0, 1),
            "Picture1\r\n"
            "0,30,0,0,\r\n"
            "0,0,0,0,\r\n"
            "255,0,0,0,\r\n"
            "0,0,0,31,\r\n");
}

TEST_F(Matrix, OneFootOfATwoFeetRecordingIsItsHalfOfTheImages) {
  const TAcqui& a = HoldDynamic();
  const auto images = [&](int first, int last) {
    // Both ends are included, so images(50, 99) is 50 images of 2304 bytes, the right foot's half.
    return std::string(a.Images.begin() + first * a.DimImage, a.Images.begin() + (last + 1) * a.DimImage);
  };
  const std::string raw = Export(2, 2, "DynRF.dat");
  EXPECT_EQ(raw.size(), 50u * 48 * 48);
  EXPECT_EQ(raw, images(50, 99));
  // 0x102 has 2 in its low byte, so the result is raw as with 2, and the higher byte changes
  // nothing in the bytes written.
  EXPECT_EQ(Export(1, 0x102, "DynLF.dat"), images(0, 49)) << "the low byte chooses raw";

  const std::vector<std::string> text = Lines(Export(2, 3, "DynRF.txt"));
  EXPECT_EQ(text.size(), 50u * 49) << "format 3 is text: a title and 48 lines per image";
  EXPECT_EQ(text.front(), "Picture51") << "images are numbered from 1 in the recording";
  // An image takes 49 lines, so index 49 * 49 = 2401 is the title of the 50th image written,
  // number 51 + 49 = 100 in the recording.
  EXPECT_EQ(text[49 * 49], "Picture100");
  EXPECT_EQ(std::count(text[1].begin(), text[1].end(), ','), 48);
}

TEST_F(Matrix, RefusedTypesAndFailedWrites) {
  EXPECT_EQ(VDExportMatrix(File("m.txt").c_str(), 1, 1), -1);
  Hold(TAcqType::Static, 4, 4, 1, Bytes(16, 50));
  for (const TAcqType type : {TAcqType::SingleImage, TAcqType::Stabilometry}) {
    CurrentAcqui->TypeAcq = type;
    EXPECT_EQ(VDExportMatrix(File("m.txt").c_str(), 1, 1), -2);
  }
  EXPECT_FALSE(home_.exists("m.txt"));
  // The matrix export accepts a coupled acquisition, which the APD export refuses: the two calls
  // below fail with -3, for the write, and not with -2.
  CurrentAcqui->TypeAcq = TAcqType::Coupled;
  home_.write("m.txt", "earlier");
  EXPECT_EQ(VDExportMatrix((home_.folder() / "none" / "m.txt").c_str(), 1, 1), -3);
  fs::create_directory(File("dir.txt"));
  EXPECT_EQ(VDExportMatrix(File("dir.txt").c_str(), 1, 1), -3);
  EXPECT_EQ(ReadFile(File("m.txt")), "earlier");
}

// ---- Walkway cut-out ----

constexpr int kWalkColumns = 192;
// As many lines as the cut-out has columns, so an exported walkway image is 64 x 64 bytes.
constexpr int kWalkLines = 64;

class WalkwayMatrix : public TextFileExports {
 protected:
  // A walk of 6 images of 64 lines of 192 columns whose step lies in columns 170-185;
  // the first column of every line holds 77, so that reading past a line's end shows.
  void HoldWalk(int stepCount) {
    // The step ends at column 185, near the plate's last column 191, so a cut-out of 64 columns
    // centred on it has to run past the edge.
    std::vector<Cell> cells = Block(20, 40, 170, 185, 120);
    for (int l = 0; l < kWalkLines; ++l) cells.push_back({l, 0, 77});
    Bytes stream;
    // Seven images are stored but six declared, so an export that took the seventh would show in
    // the file size.
    for (int k = 0; k < 7; ++k) Append(stream, Grid(kWalkColumns, kWalkLines, cells));
    Hold(TAcqType::Walkway, kWalkColumns, kWalkLines, 6, stream);
    CurrentWalk = std::make_unique<TAcquiDR>();
    TDrResults& r = CurrentWalk->DrResults;
    r.StepCount = stepCount;
    // Step s, counted from 0, has its first and last column in E[s] and E[4 + s], and its first
    // and last image in E[16 + s] and E[20 + s]. Ends are included and images count from 0: 2 to 4
    // is three images.
    r.E[0] = 170;  // first step: columns, then images
    r.E[4] = 185;
    r.E[16] = 2;
    r.E[20] = 4;
    r.E[1] = 3;  // second step, close to the start
    r.E[5] = 20;
    r.E[17] = 1;
    r.E[21] = 5;
  }
  std::string PatientIni() const { return home_.read("link/patient.ini"); }
};

TEST_F(WalkwayMatrix, TheCutOutCentresTheStepAndIsZeroPastThePlate) {
  MakeLink();
  HoldWalk(2);
  const std::string raw = [&] {
    EXPECT_EQ(VDExportMatrix(File("w.dat").c_str(), 1, 2), 1);
    return ReadFile(File("w.dat"));
  }();
  ASSERT_EQ(raw.size(), 3u * 64 * 64) << "images 2 to 4";
  // Start = 170 - (64 - 15 - 1) div 2 = 146: the step's columns sit at 24..39.
  const auto at = [&](int image, int line, int column) {
    // The file is one run of 64 x 64 images, indexed by image, line and column of the cut-out.
    return static_cast<uint8_t>(raw[(image * 64 + line) * 64 + column]);
  };
  // Cut-out column 24 is plate column 146 + 24 = 170, the first of the step, and 39 is 185, the
  // last. From cut-out column 192 - 146 = 46 the plate has ended, and reading on would meet the 77
  // of the next line.
  EXPECT_EQ(at(0, 20, 24), 120);
  EXPECT_EQ(at(0, 20, 23), 0);
  EXPECT_EQ(at(2, 40, 39), 120);
  for (int line = 0; line < 64; ++line)
    for (int column = 192 - 146; column < 64; ++column)
      ASSERT_EQ(at(1, line, column), 0) << "line " << line << " column " << column;
  EXPECT_EQ(PatientIni(), "[Position]\r\ncolstart1=146\r\nimgstart1=2\r\nnbImage1=3\r\n");

  // The second step starts near column 0: the cut-out starts at 0; its keys join the file.
  const std::vector<std::string> text = Lines([&] {
    // The same formula gives 3 - (64 - 17 - 1) div 2 = -20 for the second step, which is raised to
    // 0.
    EXPECT_EQ(VDExportMatrix(File("w.txt").c_str(), 2, 1), 1);
    return ReadFile(File("w.txt"));
  }());
  EXPECT_EQ(text.size(), 5u * 65) << "images 1 to 5";
  // The step's first image has index 1, and titles count from 1, hence Picture2. In patient.ini
  // imgstart2 keeps the index itself.
  EXPECT_EQ(text.front(), "Picture2");
  EXPECT_EQ(text[1].substr(0, 5), "77,0,");
  // The second export adds its keys after those of the first, which must survive unchanged.
  EXPECT_EQ(PatientIni(),
            "[Position]\r\ncolstart1=146\r\nimgstart1=2\r\nnbImage1=3\r\n"
            "colstart2=0\r\nimgstart2=1\r\nnbImage2=5\r\n");
}

TEST_F(WalkwayMatrix, AWalkOfOneStepGivesTheSecondFootEveryImageFromColumn64) {
  MakeLink("LINK");
  HoldWalk(1);
  // With only one step in the results there is no second step to centre on, so columns 64 to 127
  // of all six recorded images are exported. The values HoldWalk puts in E for a second step are
  // not used.
  EXPECT_EQ(VDExportMatrix(File("w.dat").c_str(), 2, 2), 1);
  const std::string raw = ReadFile(File("w.dat"));
  EXPECT_EQ(raw.size(), 6u * 64 * 64);
  // Column 0 holds 77, so a cut-out that started there would give 77 as the first byte.
  EXPECT_EQ(static_cast<uint8_t>(raw[0]), 0) << "column 64 is not the first";
  EXPECT_EQ(home_.read("LINK/patient.ini"),
            "[Position]\r\ncolstart2=64\r\nimgstart2=0\r\nnbImage2=6\r\n")
      << "the link folder is found whatever its case";
}

TEST_F(WalkwayMatrix, WithoutTheLinkFolderTheKeysCannotBeWritten) {
  HoldWalk(2);
  // The matrix itself goes to a folder that exists. The call still returns -3, because patient.ini
  // has to be written in the link folder.
  EXPECT_EQ(VDExportMatrix(File("w.dat").c_str(), 1, 2), -3);
  EXPECT_FALSE(home_.exists("link")) << "never created";
}

TEST_F(WalkwayMatrix, TheStandardSetOfAWalkHasBothStepsMatrices) {
  MakeLink();
  HoldWalk(2);
  EXPECT_EQ(VDExportMatrixDyn(2), 1);
  // Three images for the first step (2 to 4) and five for the second (1 to 5), the same cut-outs
  // as the single exports give.
  EXPECT_EQ(fs::file_size(File("link/DynLF.dat")), 3u * 64 * 64);
  EXPECT_EQ(fs::file_size(File("link/DynRF.dat")), 5u * 64 * 64);
  EXPECT_FALSE(home_.exists("link/DynLF.bmp")) << "no drawing window: the step drawing gives none";
}

// The walkway drawing leaves its picture in "_system.bmp" of the working folder.
TEST_F(WalkwayMatrix, AStepPictureDrawnTakesTheTargetsPlace) {
  const fs::path old = fs::current_path();
  // The picture is looked for under a relative name, so the test moves the whole process into its
  // own folder. The old folder is put back at the end, since the setting is shared with the tests
  // that follow.
  fs::current_path(home_.folder());
  const fs::path link = MakeLink();
  // The target is replaced only when drawn is 1 and a picture is there, and the picture is then
  // moved, not copied. In the other cases the earlier target stays.
  const struct {
    const char* name;
    int32_t drawn;
    bool picture;
    const char* target;     // afterwards
    bool pictureLeft;
  } cases[] = {
      {"drawn", 1, true, "new", false},
      {"drawing failed", -1, true, "earlier", true},
      {"nothing drawn", 0, true, "earlier", true},
      {"drawn without a picture", 1, false, "earlier", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Some cases leave the picture behind, and the last one needs it to be absent, so each case
    // starts without it.
    fs::remove(File("_system.bmp"));
    home_.write("link/DynRF.bmp", "earlier");
    if (c.picture) home_.write("_system.bmp", "new");
    PlaceWalkwayPicture(c.drawn, link / "DynRF.bmp");
    EXPECT_EQ(home_.read("link/DynRF.bmp"), c.target);
    EXPECT_EQ(home_.exists("_system.bmp"), c.pictureLeft);
  }
  fs::current_path(old);
}

// ---- Milling points ----

class IsoNc : public TextFileExports {
 protected:
  // 40 x 40 two-feet: left maximum image 100 on lines 0-5, columns 0-5, right one a
  // block in the middle; the feet's peak values 50 and 80.
  void HoldForty() {
    // Four empty recorded images, then the two maximum images at indexes 4 and 5, the only ones
    // with values to export.
    Bytes stream;
    for (int k = 0; k < 4; ++k) Append(stream, Grid(40, 40, {}));
    Append(stream, Grid(40, 40, Block(0, 5, 0, 5, 100)));
    Append(stream, Grid(40, 40, Block(10, 30, 10, 30, 200)));
    TAcqui& a = Hold(TAcqType::TwoFeet, 40, 40, 4, stream);
    // One result per image of the stream, so that indexes 4 and 5 belong to the maximum images.
    // The results are built from the acquisition, so Hold must have filled it first.
    a.Results.assign(6, TResults(a, {}));
    // These peaks differ on purpose from the images' own maxima, 100 and 200, so the output shows
    // whether the stored peaks or newly computed ones were used.
    a.Results[4].PeakValue = 50;
    a.Results[5].PeakValue = 80;
  }
};

TEST_F(IsoNc, EachMaximumImageMagnifiedFourTimesGivesOneLinePerPointAboveZero) {
  // The coordinates must have a decimal point even where the locale uses a comma; the pattern
  // below accepts nothing else.
  ScopedLocale french(kFrenchLocale);
  if (!french.available()) GTEST_SKIP() << "no French locale";
  MakeLink();
  HoldForty();
  // A file of an earlier export must be replaced as a whole, since its text would not match the
  // point pattern.
  home_.write("link/leftfoot.nc", "earlier");
  ASSERT_EQ(VDExportAsIsoNC(), 1);
  const std::regex point("X(\\d+)\\.(\\d)0Y(\\d+)\\.(\\d)0Z(\\d+\\.\\d\\d)");
  for (const char* name : {"leftfoot.nc", "rightfoot.nc"}) {
    SCOPED_TRACE(name);
    const std::string text = home_.read(std::string("link/") + name);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_FALSE(lines.empty());
    // 40 sensors magnified four times are 160 points a side, which bounds the number of lines.
    // Points of value 0 are left out, so there are usually fewer.
    EXPECT_LE(lines.size(), 160u * 160);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (const std::string& line : lines) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(line, m, point)) << line;
      EXPECT_NE(m[5], "0.00") << line;
      // Lines go from 0 to 159 and are written times 10, so X is at most 1590.
      EXPECT_LE(std::stoi(m[1]), 1590) << "line x 10 within 160 lines";
      EXPECT_EQ(m[2], "0");
      EXPECT_EQ(m[4], "0");
    }
  }
  // Point (0, 0) of the left image keeps its value: 100 x 50 x 0.01.
  EXPECT_EQ(Lines(home_.read("link/leftfoot.nc")).front(), "X0.00Y0.00Z50.00");
  EXPECT_EQ(Lines(home_.read("link/rightfoot.nc")).front().substr(0, 1), "X");
  EXPECT_NE(Lines(home_.read("link/rightfoot.nc")).front(), "X0.00Y0.00Z50.00");
}

TEST_F(IsoNc, FootResultsNotYetComputedAreComputedForThePeakValues) {
  MakeLink();
  HoldForty();
  // With the stored peak of 50 gone, the export has to compute the results itself, and the first
  // point's Z goes from 50.00 to 100.00.
  CurrentAcqui->Results.clear();
  ASSERT_EQ(VDExportAsIsoNC(), 1);
  // The left maximum image's peak is its 100: the first point is 100 x 100 x 0.01.
  EXPECT_EQ(Lines(home_.read("link/leftfoot.nc")).front(), "X0.00Y0.00Z100.00");
}

TEST_F(IsoNc, RefusalsAndAMissingLinkFolderCreateNothing) {
  EXPECT_EQ(VDExportAsIsoNC(), -1);
  HoldForty();
  // The type is accepted here, so the result is -3 for the folder, which the export does not
  // create on its own.
  EXPECT_EQ(VDExportAsIsoNC(), -3) << "no link folder";
  EXPECT_FALSE(home_.exists("link"));
  MakeLink();
  // The link folder now exists, so -2 can only come from the type, and the folder must still be
  // empty after all three calls.
  for (const TAcqType type : {TAcqType::Static, TAcqType::Sequence, TAcqType::Walkway}) {
    CurrentAcqui->TypeAcq = type;
    EXPECT_EQ(VDExportAsIsoNC(), -2);
  }
  EXPECT_TRUE(fs::is_empty(File("link")));
}

}  // namespace
}  // namespace vardbox
