// The millisecond timer that recordings pace their reads with.
#include <gtest/gtest.h>

#include "plates/plate_unit_state.h"
#include "platform/clock.h"

namespace vardbox {
namespace {

TEST(HighResTimer, CountsMillisecondsOnTheLibraryClock) {
  platform::FakeClock clock(4294967000u);  // the count wraps on the way
  THPCounter timer;
  timer.Start();
  clock.advance(500);
  EXPECT_EQ(timer.Elapsed(), 500u);
}

TEST(HighResTimer, WaitReturnsOnceMoreThanTheSpanHasPassed) {
  for (const uint32_t span : {0u, 1u, 5u, 100u}) {
    platform::FakeClock clock(1000);
    THPCounter timer;
    timer.Wait(span);
    EXPECT_EQ(clock.now(), 1000 + span + 1) << span;
    EXPECT_GT(timer.Elapsed(), span);
  }
}

}  // namespace
}  // namespace vardbox
