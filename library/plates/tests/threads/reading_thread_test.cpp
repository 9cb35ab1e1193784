// The reading thread's life: created parked, resumed for a recording, parked again
// with its work visible to the owner, ended and joined by its owner.
#include "plates/reading_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "plates/tests/threads/thread_test_support.h"

namespace vardbox {
namespace {

using testing::WaitUntil;

// Counts the turns of a TReadingThread to check when it may run. Launch starts it parked, Go lets
// Execute repeat, and Hold parks it and returns once its work can be read. The constructor and
// destructor of this class make the Launch and Terminate calls, because the thread runs this
// class's Execute and uses its fields, which must exist for as long as it runs.
class CountingThread : public TReadingThread {
 public:
  explicit CountingThread(int32_t pauseMs) : pauseMs_(pauseMs) { Launch(); }
  ~CountingThread() override { Terminate(); }

  void Go() { Resume(); }
  void Hold() { Park(); }

  int turns = 0;  // plain: read by the test only while the thread is parked
  std::atomic<int> started{0};
  std::atomic<int> pausesCut{0};

 private:
  void Execute() override {
    ++started;
    // Pause returns false when it is cut short by a park or an end; such a turn is counted as
    // started but not as completed.
    if (!Pause(pauseMs_)) {
      ++pausesCut;
      return;
    }
    ++turns;
  }
  const int32_t pauseMs_;
};

TEST(ReadingThread, RunsNoTurnBeforeItIsResumed) {
  CountingThread thread(1);
  // With pauses of 1 ms, a thread running by mistake would have made many turns in this time.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(thread.started, 0);
}

TEST(ReadingThread, AParkedThreadHasHandedItsWorkOverAndRunsNoMore) {
  CountingThread thread(1);
  thread.Go();
  ASSERT_TRUE(WaitUntil([&] { return thread.started > 5; }));
  thread.Hold();
  // Reading the plain counter is allowed only after Hold, which hands over the thread's writes.
  const int turns = thread.turns;
  const int started = thread.started;
  EXPECT_GT(turns, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(thread.turns, turns);
  EXPECT_EQ(thread.started, started);

  thread.Go();
  ASSERT_TRUE(WaitUntil([&] { return thread.started > started + 3; }));
  thread.Hold();
  EXPECT_GT(thread.turns, turns) << "resumed again";
}

TEST(ReadingThread, ParkingCutsAPauseShort) {
  CountingThread thread(60000);
  thread.Go();
  ASSERT_TRUE(WaitUntil([&] { return thread.started == 1; }));
  const auto start = std::chrono::steady_clock::now();
  thread.Hold();
  // Far below the 60 s pause, with room for a slow machine: Hold can return this soon only by
  // waking the sleeper.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(thread.pausesCut, 1);
  EXPECT_EQ(thread.turns, 0);
}

// Parking right after resuming may catch the thread before it wakes; no resume may stay pending
// and start it later.
TEST(ReadingThread, QuickResumesAndParksLeaveItParked) {
  CountingThread thread(1);
  for (int i = 0; i < 50; ++i) {
    thread.Go();
    thread.Hold();
  }
  const int turns = thread.turns;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(thread.turns, turns);
}

TEST(ReadingThread, ItsOwnerEndsItWhileRunningOrParked) {
  const auto start = std::chrono::steady_clock::now();
  {
    CountingThread running(60000);
    running.Go();
    ASSERT_TRUE(WaitUntil([&] { return running.started == 1; }));
    // This one is never resumed, and it is destroyed first, so both states are ended within the
    // time limit.
    CountingThread parked(1);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace vardbox
