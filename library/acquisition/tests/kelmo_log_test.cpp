// The coupled-acquisition log: its creation, the counters by kind, the coupled line and
// what the host wrote into it.
#include "acquisition/kelmo_log.h"

#include <gtest/gtest.h>

#include <QDate>
#include <string>
#include <vector>

#include "acquisition/tests/acquisition_fixture.h"
#include "settings/settings_text.h"
#include "settings/tests/scoped_locale.h"

namespace vardbox {
namespace {

using testing::EngineState;
using testing::LibraryHome;
using testing::ScopedLocale;

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // A separator at the end of the text leaves an empty last part: "a;b;" gives "a", "b" and "".
  // Lines() relies on it.
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
       start = end + separator.size())
    parts.push_back(text.substr(start, end - start));
  // Runs even when no separator was found, so the result has at least one part and lines.back() is
  // valid for an empty text.
  parts.push_back(text.substr(start));
  return parts;
}

const std::string kInitial =
    std::string("0\r\n0\r\n0\r\n0\r\n0\r\nDate1\r\nDate2\r\n") + kKelmoHeader + "\r\n";

class KelmoLog : public ::testing::Test {
 protected:
  // The file's lines; its last CR LF ends the last line.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines = Split(home_.read(kKelmoLogFileName), "\r\n");
    EXPECT_EQ(lines.back(), "") << "every line ends with CR LF";
    // The empty part after the final CR LF is not a line; dropping it makes lines.size() the real
    // line count.
    lines.pop_back();
    return lines;
  }
  void Record(uint8_t type) {
    TAcqui a;
    a.TypeAcq = AcqTypeOf(type);
    a.Frequence = 40;
    a.WriteKelmoLog(0, 0, 0, 0);
  }

  LibraryHome home_;
  EngineState state_;
};

TEST_F(KelmoLog, AMissingLogIsCreatedWithItsEightLinesThenCounted) {
  Record(0);
  EXPECT_EQ(home_.read(kKelmoLogFileName),
            std::string("1\r\n1\r\n0\r\n0\r\n0\r\nDate1\r\nDate2\r\n") + kKelmoHeader + "\r\n");
}

TEST_F(KelmoLog, EachKindCountsOnItsLineAndOnlyACoupledRecordingAddsALine) {
  const struct {
    uint8_t type;
    int line;  // counter line of the kind, from 1
  } cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 5}, {5, 5}, {6, 5}};
  int all = 0;
  std::vector<int> counts(9, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Record(c.type);
    ++all;
    ++counts[c.line];
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines[0], std::to_string(all));
    for (int line = 2; line <= 5; ++line) EXPECT_EQ(lines[line - 1], std::to_string(counts[line]));
    const std::size_t coupled = c.type >= 4 ? 1 : 0;
    EXPECT_EQ(lines.size(), 8 + coupled);
  }
}

TEST_F(KelmoLog, ACoupledLineHas22FieldsNumberedByTheCoupledCounter) {
  ScopedLocale locale("C");
  home_.write(kKelmoLogFileName,
              "3\r\n1\r\n0\r\n0\r\n2\r\nDate1\r\nDate2\r\n" + std::string(kKelmoHeader) + "\r\n");
  TAcqui a;
  a.TypeAcq = TAcqType::Coupled;
  a.Frequence = 20;
  a.AgeingComp = true;
  a.WriteKelmoLog(1.005f, -2.5f, 12.126f, 0);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 9u);
  const std::vector<std::string> fields = Split(lines[8], ";");
  ASSERT_EQ(fields.size(), 22u);
  EXPECT_EQ(fields[0], "3") << "the new value of line 5";
  EXPECT_EQ(fields[1], ShortDateText(QDate::currentDate()));
  EXPECT_EQ(fields[2], "20");
  // The four arguments come first, then the third less the first and the fourth less the second:
  // 12.126 - 1.005 gives 11.12 and 0 - (-2.5) gives 2.50. 1.005f lies just under 1.005, hence
  // "1.00". The closing "1" comes from AgeingComp.
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 15, fields.end()),
            (std::vector<std::string>{"1.00", "-2.50", "12.13", "0.00", "11.12", "2.50", "1"}));
}

TEST_F(KelmoLog, TheDecimalsTakeTheSystemsSeparator) {
  ScopedLocale locale(testing::kFrenchLocale);
  if (!locale.available()) GTEST_SKIP() << "no French locale";
  TAcqui a;
  a.TypeAcq = TAcqType::Coupled;
  a.WriteKelmoLog(1.5f, 0, 0, 0);
  const std::vector<std::string> fields = Split(Lines()[8], ";");
  ASSERT_EQ(fields.size(), 22u);
  EXPECT_EQ(fields[15], "1,50");
}

TEST_F(KelmoLog, TheHostsLinesAreKeptByteForByte) {
  // The host completed the last coupled line in Windows-1252 ("é" is 0xE9).
  const std::string hostLine =
      "1;01/02/2024;10;1;2;3;4;5;6;7;8;9;10;11;12;0.00;0.00;0.00;0.00;"
      "0.00;0.00;0;0;0;1;Ren\xE9;12;10:00;70;71";
  home_.write(kKelmoLogFileName,
              "5\r\n2\r\n1\r\n1\r\n1\r\n01/01/2024\r\nDate2\r\nold header\r\n" + hostLine + "\r\n");
  Record(2);
  // Compares the whole file as bytes: decoding the text and writing it back as UTF-8 would turn
  // the single byte 0xE9 into two.
  EXPECT_EQ(home_.read(kKelmoLogFileName), "6\r\n2\r\n1\r\n2\r\n1\r\n01/01/2024\r\nDate2\r\n" +
                                               std::string(kKelmoHeader) + "\r\n" + hostLine +
                                               "\r\n");
}

TEST_F(KelmoLog, ACounterThatHoldsNoNumberStartsAgainAndAShortLogIsCompleted) {
  // The lines end with LF alone and six are missing. "x" counts as 0 and becomes 1, 7 becomes 8,
  // and the file comes back with CR LF.
  home_.write(kKelmoLogFileName, "x\n7\n");
  Record(0);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], "8");
  EXPECT_EQ(lines[5], "Date1");
  EXPECT_EQ(lines[7], kKelmoHeader);
}

TEST_F(KelmoLog, AStageDateGoesOnlyIntoAnExistingLog) {
  EXPECT_FALSE(SetKelmoLogLine(kKelmoStage1Line, "02/03/2024"));
  EXPECT_FALSE(home_.exists(kKelmoLogFileName));
  home_.write(kKelmoLogFileName, kInitial);
  EXPECT_TRUE(SetKelmoLogLine(kKelmoStage2Line, "02/03/2024"));
  EXPECT_EQ(Lines()[6], "02/03/2024");
  // The date replaces the placeholder on its line; no line is inserted.
  EXPECT_EQ(Lines().size(), 8u);
}

}  // namespace
}  // namespace vardbox
