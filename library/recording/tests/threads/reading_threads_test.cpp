// The library's one reading thread: made for the mode by the start, freed by the stop.
#include "recording/reading_threads.h"

#include <gtest/gtest.h>

#include "plates/coupling_thread.h"
#include "settings/library_state.h"
#include "plates/posture_thread.h"
#include "plates/posture/tests/posture_peer_fixture.h"
#include "vardbox.h"

namespace vardbox {
namespace {

class ReadingThreadsTest : public testing::PosturePeerTest {
 protected:
  // PostureMode is global, so it is cleared even when an assertion leaves the test early.
  ~ReadingThreadsTest() override { PostureMode = false; }
};

TEST_F(ReadingThreadsTest, TheModeChoosesTheThreadAndFreeingItClosesThePosturePort) {
  StartPeer(kPostureKindUsb);
  for (const bool posture : {true, false}) {
    SCOPED_TRACE(posture ? "posture mode" : "coupled");
    PostureMode = posture;
    // Freeing the thread closes the port, so it has to be opened again on each pass.
    ASSERT_TRUE(PosturePlate.Open());
    CreateReadingThread();
    EXPECT_EQ(PostureThread != nullptr, posture);
    EXPECT_EQ(CouplingThread != nullptr, !posture);
    // Commands sent while opening and creating are forgotten here, so the list compared below
    // holds what freeing sent.
    peer->ClearCommands();
    FreeReadingThread();
    EXPECT_FALSE(PostureThread);
    EXPECT_FALSE(CouplingThread);
    EXPECT_FALSE(PosturePlate.IsOpen);
    // Both modes send the same single command on release, the coupled one included.
    EXPECT_EQ(peer->Commands(), (std::vector<std::string>{"HA"}));
  }
}

// The answer is -1 for zero and for an arbitrary argument alike.
TEST(ScanCouplageSpeed, IsNotMeasured) {
  EXPECT_EQ(VDScanCouplageSpeed(0), -1);
  EXPECT_EQ(VDScanCouplageSpeed(123), -1);
}

}  // namespace
}  // namespace vardbox
