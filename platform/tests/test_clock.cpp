/*
 * Checks the replaceable clock behind tickCount and sleepMs: the real one, a FakeClock that lasts
 * as long as its scope, and functions set by hand. The clock is shared by the whole program, so a
 * test that replaces it must put the real one back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace platform {
namespace {

TEST(Clock, TheRealClockNeverGoesBackAndSleepingLetsTimePass) {
  const uint32_t start = tickCount();
  sleepMs(20);
  const uint32_t later = tickCount();
  EXPECT_GE(static_cast<uint32_t>(later - start), 20u);
}

TEST(Clock, AFakeClockStandsStillAndSleepingAdvancesIt) {
  const auto before = std::chrono::steady_clock::now();
  {
    FakeClock fake(0xFFFFFFF0u);
    EXPECT_EQ(tickCount(), 0xFFFFFFF0u);
    sleepMs(60000);                                // no real wait
    // The start is 16 below the 32-bit wrap, so the sum is 60000 - 16 = 59984.
    EXPECT_EQ(tickCount(), 0xFFFFFFF0u + 60000u);  // wraps like the tick count
    fake.advance(5);
    EXPECT_EQ(tickCount(), fake.now());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
  // The real clock is back.
  const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  const uint32_t tick = tickCount();
  // Both sides are cut to 32 bits, and the unsigned difference stays right across a wrap.
  EXPECT_LE(static_cast<uint32_t>(tick - static_cast<uint32_t>(real.count())), 1000u);
}

TEST(Clock, SetClockForTestsReplacesEachPartAndEmptyRestores) {
  uint32_t slept = 0;
  setClockForTests([] { return 42u; }, [&slept](uint32_t ms) { slept += ms; });
  EXPECT_EQ(tickCount(), 42u);
  sleepMs(7);
  EXPECT_EQ(slept, 7u);
  setClockForTests({}, {});
  EXPECT_NE(tickCount(), 42u);
}

TEST(Clock, SwappingTheClockWhileOtherThreadsReadItIsSafe) {
  std::atomic<bool> stop{false};
  std::thread reader([&stop] {
    while (!stop) {
      tickCount();
      sleepMs(0);
    }
  });
  for (uint32_t i = 0; i < 2000; ++i) {
    FakeClock fake(i);
    EXPECT_EQ(tickCount(), i);
  }
  // The reader loops until this is set, so it must come before join.
  stop = true;
  reader.join();
}

}  // namespace
}  // namespace platform
