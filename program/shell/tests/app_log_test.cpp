// The application log: kept across starts, appended while it exists, from any thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "program_home.h"
#include "shell/app_log.h"
#include "shell/configuration.h"

namespace vard99 {
namespace {

using testing::ProgramHome;

// LoadConfiguration also opens the log, so calling it twice on the same folder plays two starts.
// The second must neither empty the file nor add a line of its own.
TEST(AppLog, AStartKeepsTheLinesOfTheRunsBeforeAndTakesOneCrLfLinePerEntry) {
  ProgramHome home;
  home.write("_appli.log", "left from the last run\r\n");
  Configuration config;
  LoadConfiguration(config, home.folder());
  EXPECT_EQ(home.read("_appli.log"), "left from the last run\r\n");
  WriteAppLog("première");
  LoadConfiguration(config, home.folder());
  WriteAppLog("seconde");
  EXPECT_EQ(home.read("_appli.log"), "left from the last run\r\npremière\r\nseconde\r\n");
}

TEST(AppLog, AStartCreatesTheLogWhenItIsMissing) {
  ProgramHome home;
  Configuration config;
  LoadConfiguration(config, home.folder());
  ASSERT_TRUE(home.exists("_appli.log"));
  WriteAppLog("première");
  EXPECT_EQ(home.read("_appli.log"), "première\r\n");
}

// Opening creates the log, but writing does not bring it back after it was removed.
TEST(AppLog, WritesNothingOnceTheFileIsGone) {
  ProgramHome home;
  OpenAppLog(home.folder());
  std::filesystem::remove(home.folder() / "_appli.log");
  WriteAppLog("lost");
  EXPECT_FALSE(home.exists("_appli.log"));
}

TEST(AppLog, AFileErrorNeverReachesTheCaller) {
  ProgramHome home;
  OpenAppLog(home.folder());
  // The log's name taken by a folder: the line cannot be written.
  std::filesystem::remove(home.folder() / "_appli.log");
  // A folder under the log's name makes opening it as a file fail, and WriteAppLog must keep that
  // failure to itself.
  std::filesystem::create_directory(home.folder() / "_appli.log");
  EXPECT_NO_THROW(WriteAppLog("nowhere"));
}

TEST(AppLog, LinesFromSeveralThreadsStayWhole) {
  ProgramHome home;
  OpenAppLog(home.folder());
  constexpr int kThreads = 4, kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) WriteAppLog("thread " + std::to_string(t) + " line");
    });
  }
  // All writers must be finished before the file is read, or the count could fall short.
  for (auto& thread : threads) thread.join();
  const std::string log = home.read("_appli.log");
  std::size_t lines = 0;
  // Each step skips the two characters of the line end just found. Four threads with 200 entries
  // each must give 800.
  for (std::size_t pos = 0; (pos = log.find("\r\n", pos)) != std::string::npos; pos += 2) ++lines;
  EXPECT_EQ(lines, std::size_t(kThreads * kLines));
  // Entries end in "line" and start with "thread", so the two words meet only where a line end is
  // missing between them.
  EXPECT_EQ(log.find("linethread"), std::string::npos) << "no line cut into another";
}

}  // namespace
}  // namespace vard99
