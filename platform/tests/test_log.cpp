/*
 * Checks how log lines are formed and added to files. appendIfExists leaves a missing file
 * missing, whereas appendStamped creates the file, though not the folder it should lie in. The
 * stamp's layout is checked through stampedLineAt, which takes the time as an argument, so the
 * test can use a fixed moment. File tests append first and then compare the bytes on disk.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <chrono>

#include "platform/log.h"
#include "platform/tests/temp_folder_test.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class LogTest : public testing::TempFolderTest {
 protected:
  fs::path log() const { return dir() / "_vardbox.log"; }
};

TEST_F(LogTest, AppendingToAMissingFileCreatesNothing) {
  EXPECT_FALSE(appendIfExists(log(), "first"));
  EXPECT_FALSE(fs::exists(log()));
}

TEST_F(LogTest, AppendingToAnExistingFileAddsOneLineEachTime) {
  writeBytes(log(), "old\n");
  EXPECT_TRUE(appendIfExists(log(), "first"));
  EXPECT_TRUE(appendIfExists(log(), "second"));
  EXPECT_EQ(readBytes(log()), "old\nfirst\nsecond\n");
}

TEST_F(LogTest, AStampedLineIsShortDateLongTimeColonText) {
  // QDateTime takes these as local time, so the line must show the same date and time of day after
  // the trip through milliseconds since the epoch.
  const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 7));
  const std::chrono::system_clock::time_point at{
      std::chrono::milliseconds(when.toMSecsSinceEpoch())};
  const std::string suffix = " : Table Patient upgraded";
  const std::string line = stampedLineAt(at, "Table Patient upgraded");

  // The date's short format differs between machines, so the expected text is computed, not
  // written out.
  const QLocale system = QLocale::system();
  const std::string date = system.toString(when.date(), QLocale::ShortFormat).toStdString();
  ASSERT_TRUE(line.starts_with(date + " ")) << line;
  ASSERT_TRUE(line.ends_with(suffix)) << line;
  const std::string time =
      line.substr(date.size() + 1, line.size() - date.size() - 1 - suffix.size());
  // Minute 5 and second 7 must keep their leading zeros. The hour is left out because a locale may
  // write 14 or 2.
  EXPECT_NE(time.find("05"), std::string::npos) << line;
  EXPECT_NE(time.find("07"), std::string::npos) << line;
  // The long time has no time zone in these lines.
  const std::string zone = when.timeZoneAbbreviation().toStdString();
  // An empty string is found at position 0 of any text, so without this guard the check would fail
  // for no reason.
  if (!zone.empty()) {
    EXPECT_EQ(time.find(zone), std::string::npos) << line;
  }
}

TEST_F(LogTest, AppendStampedCreatesTheFileAndAddsStampedLines) {
  const fs::path upgrade = dir() / "UPGRADE.log";
  ASSERT_TRUE(appendStamped(upgrade, "one"));
  ASSERT_TRUE(appendStamped(upgrade, "two"));
  const std::string text = readBytes(upgrade);
  const size_t firstEnd = text.find('\n');
  // Without a line end, firstEnd would be npos and substr would take the whole text.
  ASSERT_NE(firstEnd, std::string::npos);
  EXPECT_TRUE(text.substr(0, firstEnd).ends_with(" : one")) << text;
  EXPECT_TRUE(text.ends_with(" : two\n")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(LogTest, AppendingIntoAMissingFolderFails) {
  EXPECT_FALSE(appendStamped(dir() / "missing" / "IMPORT.log", "x"));
}

}  // namespace
}  // namespace platform
