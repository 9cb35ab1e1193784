// The helpers the maintenance windows share: the log format, the age, the video copy.
#include <QDate>
#include <chrono>
#include <QTemporaryDir>
#include <vector>

#include "maintenance/calcul_age.h"
#include "maintenance/copie_medias.h"
#include "maintenance/maintenance_log.h"
#include "maintenance/tests/harvel_test_fixture.h"
#include "platform/ini.h"
#include "platform/log.h"

namespace harvel::testing {
namespace {

namespace fs = std::filesystem;

// getline drops the line ends, and a newline at the end of the file adds no empty last line, so
// the size is the number of lines written.
std::vector<std::string> linesOf(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The stamp holds the time of writing, which the test cannot know exactly. So the expected line is
// built for the current second and the four before it, and one match is enough.
bool stampedRecently(const std::string& line, const std::string& text) {
  const auto now = std::chrono::system_clock::now();
  for (int seconds = 0; seconds < 5; ++seconds) {
    if (line == platform::stampedLineAt(now - std::chrono::seconds(seconds), text)) return true;
  }
  return false;
}

TEST(MaintenanceLog, ANewFileStartsEmptyAndAReopenedOneGetsABlankLineFirst) {
  QTemporaryDir dir;
  const fs::path file = fs::path(dir.path().toStdString()) / "COMPRESS.log";
  {
    // The block closes this log before the same file is opened again below.
    MaintenanceLog log(file);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(readFile(file), "");
    EXPECT_TRUE(log.write("first run"));
  }
  MaintenanceLog log(file);
  EXPECT_TRUE(log.write("*12- Blob initial vide"));
  const auto lines = linesOf(file);
  // Two texts and the separating line make three. ASSERT stops the test here, since the lines are
  // then read by index.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], " ");
  // "<short date> <long time> : <text>", stamped within the last few seconds.
  EXPECT_TRUE(stampedRecently(lines[0], "first run")) << lines[0];
  EXPECT_TRUE(stampedRecently(lines[2], "*12- Blob initial vide")) << lines[2];
}

TEST(MaintenanceLog, AClosedLogWritesNothing) {
  // Made without a file, the log reports the lost text by returning false.
  MaintenanceLog log;
  EXPECT_FALSE(log.write("lost"));
}

TEST(CalculAge, WholeYearsOnToday) {
  struct Case {
    const char* what;
    QDate birth;
    QDate today;
    int age;
  };
  // The age is the difference in years, less one while the birthday is still to come: 2014 - 2000
  // gives 14 on 15 June but 13 on 14 June. In a common year someone born on 29 February turns a
  // year older on 1 March.
  const Case cases[] = {
      {"birthday today", {2000, 6, 15}, {2014, 6, 15}, 14},
      {"the day before the birthday", {2000, 6, 15}, {2014, 6, 14}, 13},
      {"a month before the birthday", {2000, 6, 15}, {2014, 5, 20}, 13},
      {"a later month", {2000, 6, 15}, {2014, 7, 1}, 14},
      {"born on 29 February, 28 February", {2004, 2, 29}, {2018, 2, 28}, 13},
      {"born on 29 February, 1 March", {2004, 2, 29}, {2018, 3, 1}, 14},
      {"born today", {2024, 3, 3}, {2024, 3, 3}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CalculAge(c.birth, c.today), c.age) << c.what;
}

// CopieMedias on a program folder with a settings file, a source and a movie folder.
class CopieMediasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir_.path().toStdString();
    program = root / "prog";
    source = root / "source";
    movies = root / "movies";
    for (const auto& f : {program, source, movies}) fs::create_directories(f);
    // LastIndex is the number the next copy takes, not the last one used. The two videos below
    // hold different text, so a swapped copy would be noticed.
    writeFile(program / "Vard.INI", "[Video]\nLastIndex=7\n");
    writeFile(source / "left.avi", "LEFT");
    writeFile(source / "right.wmv", "RIGHT");
  }
  int lastIndex() const {
    // The file is read again on each call. The default of -99 cannot be mistaken for an index that
    // a test expects.
    return platform::IniFile(program / "Vard.INI").readInteger("Video", "LastIndex", -99);
  }
  // left and right go in as source names and come back as the names of the copies, or empty where
  // nothing was copied.
  int copy(std::string& left, std::string& right) {
    return CopieMedias(program, source, movies, left, right);
  }

  fs::path root, program, source, movies;

 private:
  QTemporaryDir dir_;
};

TEST_F(CopieMediasTest, BothNamesEmptyDoNothing) {
  std::string left, right;
  // Having nothing to copy counts as success, and no number is used up.
  EXPECT_EQ(copy(left, right), 1);
  EXPECT_EQ(lastIndex(), 7);
}

TEST_F(CopieMediasTest, NoSettingsFileGivesMinusOne) {
  fs::remove(program / "Vard.INI");
  writeFile(program / "Brenx.INI", "[Video]\nLastIndex=3\n");  // not one of its files
  std::string left = "left.avi", right;
  EXPECT_EQ(copy(left, right), -1);
  // With -1 the name is left as it was given, whereas -2 and -3 empty it.
  EXPECT_EQ(left, "left.avi");
  EXPECT_TRUE(fs::is_empty(movies));
}

TEST_F(CopieMediasTest, BothVideosAreCopiedUnderNewNames) {
  std::string left = "left.avi", right = "right.wmv";
  EXPECT_EQ(copy(left, right), 1);
  // The left video is numbered first and each copy keeps its extension. After 7 and 8 the file
  // holds 9, the next number to try.
  EXPECT_EQ(left, "media7.avi");
  EXPECT_EQ(right, "media8.wmv");
  EXPECT_EQ(readFile(movies / "media7.avi"), "LEFT");
  EXPECT_EQ(readFile(movies / "media8.wmv"), "RIGHT");
  EXPECT_EQ(lastIndex(), 9);
}

TEST_F(CopieMediasTest, OnlyARightVideo) {
  std::string left, right = "right.wmv";
  EXPECT_EQ(copy(left, right), 1);
  EXPECT_EQ(left, "");
  // An empty left name takes no number, so the right video gets 7.
  EXPECT_EQ(right, "media7.wmv");
  EXPECT_EQ(lastIndex(), 8);
}

TEST_F(CopieMediasTest, AMissingSourceEmptiesItsNameAndGivesMinusTwo) {
  std::string left = "gone.avi", right = "right.wmv";
  // A missing left file does not hold back the right one, which still gets 7 because the failed
  // copy used no number. The -2 is returned although one video was copied.
  EXPECT_EQ(copy(left, right), -2);
  EXPECT_EQ(left, "");
  EXPECT_EQ(right, "media7.wmv");
  EXPECT_EQ(lastIndex(), 8);
}

TEST_F(CopieMediasTest, ATakenTargetIsPassedOverAndLastIndexMovesPastIt) {
  writeFile(movies / "media7.avi", "OLD");
  writeFile(movies / "media8.avi", "OLD");
  std::string left = "left.avi", right;
  EXPECT_EQ(copy(left, right), 1);
  // 7 and 8 are taken, so 9 is used and 10 is stored.
  EXPECT_EQ(left, "media9.avi");
  EXPECT_EQ(readFile(movies / "media7.avi"), "OLD") << "nothing is overwritten";
  EXPECT_EQ(readFile(movies / "media9.avi"), "LEFT");
  EXPECT_EQ(lastIndex(), 10);
}

TEST_F(CopieMediasTest, NamesThatAreNotPlainFileNamesAreRefused) {
  // This file really exists where ../x.avi leads from the source folder, so the name must be
  // refused for its form and not because nothing is found there.
  writeFile(root / "x.avi", "OUTSIDE");
  for (const std::string& bad :
       std::vector<std::string>{"../x.avi", "..", ".", "sub/left.avi", "..\\x.avi",
                                std::string("le\nft.avi"), std::string("left\x01.avi")}) {
    SCOPED_TRACE(bad);
    std::string left = bad, right;
    EXPECT_EQ(copy(left, right), -3);
    EXPECT_EQ(left, "");
    EXPECT_TRUE(fs::is_empty(movies)) << "nothing copied";
  }
  // Seven refusals later the index has not moved.
  EXPECT_EQ(lastIndex(), 7);
}

TEST_F(CopieMediasTest, TheSettingsFileIsFoundWhateverItsCase) {
  fs::remove(program / "Vard.INI");
  writeFile(program / "OSTREL.ini", "[Video]\nLastIndex=2\n");
  std::string left = "left.avi", right;
  EXPECT_EQ(copy(left, right), 1);
  // The 2 comes from OSTREL.ini, which shows that this file was read.
  EXPECT_EQ(left, "media2.avi");
}

}  // namespace
}  // namespace harvel::testing
