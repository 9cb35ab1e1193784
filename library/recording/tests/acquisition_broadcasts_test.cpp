/*
 * Checks that the acquisition broadcasts reach a top-level window with their foot and tick count,
 * and that a message whose identifier is 0 is not sent. A fake clock makes the ticks exact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recording/tests/broadcast_listener.h"
#include "recording/acquisition_messages.h"
#include "settings/library_state.h"
#include "platform/clock.h"

namespace vardbox {
namespace {

using Message = testing::BroadcastListener::Message;

TEST(AcquisitionBroadcasts, ReachTheMainWindowsWithTheFootAndTheTickCount) {
  testing::BroadcastListener listener;
  platform::FakeClock clock(123456);
  BroadcastStartAcquisition(2);
  clock.advance(40);
  BroadcastImpact(2);
  BroadcastStopAcquisition();
  // Only the impact carries a tick: 123456 + 40 = 123496.
  EXPECT_EQ(listener.received, (std::vector<Message>{{"ql_start_acquisition", 2, 0},
                                                     {"ql_impact", 2, 123496},
                                                     {"ql_stop_acquisition", 0, 0}}));
}

TEST(AcquisitionBroadcasts, AMessageThatIsNotRegisteredIsNotSent) {
  testing::BroadcastListener listener;
  const uint32_t saved = MsgImpact;
  MsgImpact = 0;
  BroadcastImpact(1);
  // The identifier is shared by the whole process, so it is put back before the check.
  MsgImpact = saved;
  EXPECT_TRUE(listener.received.empty());
}

}  // namespace
}  // namespace vardbox
