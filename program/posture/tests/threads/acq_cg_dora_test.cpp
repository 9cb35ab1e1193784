// The balance reading thread on the started library (simulated standing plate): its
// period on the fake clock, every reading handed over once, and a stop that waits for
// the read in flight before continuous scanning stops. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "maintenance/schema/test_database.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/tests/qt_test_app.h"
#include "posture/acq_cg_dora.h"
#include "vardbox.h"

namespace vard99 {
namespace {

constexpr const char* kAlias = "VARDPEL";

// The library started on the simulated plate, a patient standing on both feet.
class StartedPlate : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    std::string why;
    database_ = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &why);
    ASSERT_TRUE(database_) << why;
    ASSERT_TRUE(database_->writeAlias(kAlias, platform::homeFolder()));
    std::ofstream(platform::homeFolder() / "Vardbox.ini", std::ios::binary)
        << "[PLATE]\nInterface=USB\nNAME=MELKA\nTransport=simulated\n";
    ASSERT_EQ(VDInit(0, &host_, kAlias, 0), 1);
  }
  void TearDown() override { VDExit(); }

  // The library's calls, each recorded in the order they were made.
  BalanceLibraryCalls Recorded() {
    BalanceLibraryCalls real = LibraryBalanceCalls();
    return {[this, real] {
              Note("start");
              return real.startScan();
            },
            [this, real](float* x, float* y, float* left, float* right) {
              Note("read");
              HoldWhileAsked();
              const int32_t result = real.read(x, y, left, right);
              Note("read returned");
              return result;
            },
            [this, real] {
              Note("stop");
              return real.stopScan();
            }};
  }
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  int Count(const std::string& call) {
    int n = 0;
    for (const auto& c : Calls()) n += c == call;
    return n;
  }
  // Reads wait in the library call until released.
  void HoldReads() {
    std::lock_guard lock(mutex_);
    hold_ = true;
  }
  void ReleaseReads() {
    {
      std::lock_guard lock(mutex_);
      hold_ = false;
    }
    changed_.notify_all();
  }
  bool ReadHeld() {
    std::lock_guard lock(mutex_);
    return held_;
  }

  // Runs until `done`, moving the fake clock on by the reading period at each turn.
  static bool AdvanceUntil(platform::FakeClock& clock, int32_t period,
                           const std::function<bool()>& done) {
    // Bounded only so that a fault fails instead of hanging the run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      clock.advance(uint32_t(period));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

 private:
  void Note(const char* call) {
    std::lock_guard lock(mutex_);
    calls_.emplace_back(call);
  }
  void HoldWhileAsked() {
    std::unique_lock lock(mutex_);
    held_ = hold_;
    changed_.wait(lock, [this] { return !hold_; });
    held_ = false;
  }

  std::unique_ptr<schema::TestDatabase> database_;
  QObject host_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> calls_;
  bool hold_ = false;
  bool held_ = false;
};

TEST(AcqCgDoraPeriod, OnlyPeriodsStrictlyBetweenTenAndFiveHundredAreTaken) {
  const BalanceLibraryCalls unused{[] { return 1; }, [](float*, float*, float*, float*) { return 1; },
                                   [] { return 1; }};
  const struct {
    int32_t asked;
    int32_t result;
    int32_t period;
  } cases[] = {{10, -2, 500}, {500, -2, 500}, {11, 0, 11}, {499, 0, 499}, {20, 0, 20}, {-5, -2, 500}};
  for (const auto& c : cases) {
    TAcqCgDora reader(unused);
    EXPECT_EQ(reader.Period(), 500);
    EXPECT_EQ(reader.SetPeriod(c.asked), c.result) << c.asked;
    EXPECT_EQ(reader.Period(), c.period) << c.asked;
  }
}

TEST_F(StartedPlate, EachReadingOfTheStandingPatientIsHandedOverOnceInItsOrder) {
  platform::FakeClock clock;
  TAcqCgDora reader(Recorded());
  ASSERT_EQ(reader.SetPeriod(20), 0);
  EXPECT_EQ(reader.Start(), 1);
  // A late window: ten readings made before it copies any.
  ASSERT_TRUE(AdvanceUntil(clock, 20, [&] { return reader.Snapshot().reading >= 10; }));
  EXPECT_EQ(reader.Stop(), 1);
  const BalanceTake take = reader.Take();
  ASSERT_EQ(take.readings.size(), take.snapshot.reading);
  EXPECT_EQ(take.snapshot.lastResult, 1);
  // The standing patient loads both feet, and the shares make the whole.
  EXPECT_GT(take.snapshot.left, 0);
  EXPECT_GT(take.snapshot.right, 0);
  EXPECT_NEAR(take.snapshot.left + take.snapshot.right, 100, 0.5);
  EXPECT_EQ(take.readings.back().left, take.snapshot.left);
  EXPECT_EQ(take.readings.back().right, take.snapshot.right);
  EXPECT_TRUE(reader.Take().readings.empty()) << "each reading is handed over once";
  EXPECT_EQ(Count("read"), int(take.snapshot.reading));
}

TEST_F(StartedPlate, NothingIsReadBeforeThePeriodHasPassedOnTheClock) {
  platform::FakeClock clock;
  TAcqCgDora reader(Recorded());
  ASSERT_EQ(reader.SetPeriod(20), 0);
  reader.Start();
  clock.advance(19);
  // The thread looks at the clock, finds the period not over, and waits again.
  for (int turn = 0; turn < 100; ++turn) std::this_thread::yield();
  EXPECT_EQ(Count("read"), 0);
  // The plate's own waits run on the same clock: it moves on while the read goes on.
  ASSERT_TRUE(AdvanceUntil(clock, 1, [&] { return Count("read returned") >= 1; }));
  reader.Stop();
}

TEST_F(StartedPlate, StopWaitsForTheReadInFlightBeforeScanningStops) {
  platform::FakeClock clock;
  TAcqCgDora reader(Recorded());
  ASSERT_EQ(reader.SetPeriod(20), 0);
  reader.Start();
  HoldReads();
  ASSERT_TRUE(AdvanceUntil(clock, 20, [&] { return ReadHeld(); }));
  std::thread stopper([&] { reader.Stop(); });
  // The stop is asked while the library still reads: it waits.
  while (reader.Reading()) std::this_thread::yield();
  EXPECT_EQ(Count("stop"), 0);
  ReleaseReads();
  stopper.join();
  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front(), "start");
  EXPECT_EQ(calls.back(), "stop");
  EXPECT_EQ(calls[calls.size() - 2], "read returned");
  EXPECT_EQ(Count("stop"), 1);
  // Parked again: the clock may run on, nothing more is read.
  const int reads = Count("read");
  clock.advance(1000);
  for (int turn = 0; turn < 100; ++turn) std::this_thread::yield();
  EXPECT_EQ(Count("read"), reads);
}

TEST_F(StartedPlate, TheProgramsEndWithoutAReadingLoopJoinsTheThreadAndReadsNothing) {
  platform::FakeClock clock;
  auto reader = std::make_unique<TAcqCgDora>(Recorded());
  EXPECT_TRUE(reader->Created());
  clock.advance(5000);
  reader->Finish();
  reader.reset();
  EXPECT_TRUE(Calls().empty());
}

TEST_F(StartedPlate, TheProgramsEndDuringALoopStopsScanningAfterTheLastRead) {
  platform::FakeClock clock;
  auto reader = std::make_unique<TAcqCgDora>(Recorded());
  ASSERT_EQ(reader->SetPeriod(20), 0);
  reader->Start();
  ASSERT_TRUE(AdvanceUntil(clock, 20, [&] { return Count("read returned") >= 2; }));
  reader.reset();
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(calls.back(), "stop");
  EXPECT_EQ(Count("stop"), 1);
}

}  // namespace
}  // namespace vard99
