// The library log is written only when the file already exists; the power notice.
#include "settings/box_log.h"

#include <gtest/gtest.h>

#include "settings/data_module.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"

namespace vardbox {
namespace {

using testing::LibraryHome;

TEST(BoxLog, LeavesNoFileBehindWhenTheLogIsAbsent) {
  LibraryHome home;
  WriteBoxLog("line");
  EXPECT_FALSE(home.exists("_vardbox.log"));
}

TEST(BoxLog, AppendsLinesToAnExistingLog) {
  LibraryHome home;
  home.write("_vardbox.log", "first\n");
  WriteBoxLog("second");
  WriteBoxLog("third");
  EXPECT_EQ(home.read("_vardbox.log"), "first\nsecond\nthird\n");
}

TEST(PowerNotice, AQueryToSuspendIsRemembered) {
  LibraryHome home;
  HandlePowerBroadcast(7);
  EXPECT_FALSE(SuspendSeen);
  HandlePowerBroadcast(4);
  EXPECT_FALSE(SuspendSeen);
  HandlePowerBroadcast(0);
  EXPECT_TRUE(SuspendSeen);
}

}  // namespace
}  // namespace vardbox
