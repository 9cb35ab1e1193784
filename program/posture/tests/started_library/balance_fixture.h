// The live balance window on the started library (simulated standing plate): its reading
// thread reads through a wrapper of the real reading call that records the order of
// the library calls and, where a case needs given loads, puts them in place of the
// plate's; the thread's period runs on the fake clock.
#pragma once

#include <QAreaSeries>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "posture/acq_cg_dora.h"
#include "posture/tfm_balance.h"
#include "shell/tests/started_library/started_library_fixture.h"

namespace vard99::testing {

class BalanceTest : public StartedLibraryTest {
 protected:
  void SetUp() override {
    StartedLibraryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StartLibrary(false, "SimulatedScene=standing\n");
  }
  void TearDown() override {
    window_.reset();
    reader_.reset();
    clock_.reset();
    StartedLibraryTest::TearDown();
  }

  // The window on a thread of its own, shown; with `givenLoads` each read gives the next
  // loads queued by Give (and fails while none is queued).
  // `fakeClock` false: the thread reads at the real period.
  TfmBalance& Open(bool givenLoads = true, bool fakeClock = true) {
    if (fakeClock) clock_ = std::make_unique<platform::FakeClock>();
    given_ = givenLoads;
    BalanceLibraryCalls real = LibraryBalanceCalls();
    reader_ = std::make_unique<TAcqCgDora>(BalanceLibraryCalls{
        [this, real] {
          Note("start");
          return real.startScan();
        },
        [this, real](float* x, float* y, float* left, float* right) {
          Note("read");
          int32_t result = real.read(x, y, left, right);
          std::lock_guard lock(mutex_);
          if (given_) {
            if (loads_.empty()) {
              result = -1;
            } else {
              *left = loads_.front().left;
              *right = loads_.front().right;
              loads_.pop_front();
            }
          }
          calls_.emplace_back("read returned");
          return result;
        },
        [this, real] {
          Note("stop");
          return real.stopScan();
        }});
    window_ = std::make_unique<TfmBalance>(config_, *reader_);
    window_->show();
    return *window_;
  }

  void Give(std::vector<BalanceLoads> loads) {
    std::lock_guard lock(mutex_);
    loads_.insert(loads_.end(), loads.begin(), loads.end());
  }
  bool AllGivenRead() {
    std::lock_guard lock(mutex_);
    return loads_.empty();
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

  // Turns the clock by `stepMs` and the window's events until `done`.
  bool RunUntil(const std::function<bool()>& done, uint32_t stepMs = 1) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      if (clock_) clock_->advance(stepMs);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Every given load read and published, and a display pass made: the reading after
  // the last given one has begun, so the last given one is published.
  bool Settle() {
    if (!RunUntil([this] { return AllGivenRead(); })) return false;
    const int begun = Count("read");
    if (!RunUntil([this, begun] { return Count("read") > begun; })) return false;
    window_->DisplayPass();
    return true;
  }

  template <typename Control>
  Control* ctl(const char* name) {
    auto* c = window_->control<Control>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  QString Cell(const char* grid, int row) {
    const QTableWidgetItem* item = ctl<QTableWidget>(grid)->item(row, 1);
    return item ? item->text() : QString();
  }
  std::vector<int> Curve(bool left) {
    std::vector<int> values;
    for (const QPointF& p : window_->Serie(left)->points()) values.push_back(int(p.y()));
    return values;
  }

  std::unique_ptr<platform::FakeClock> clock_;
  std::unique_ptr<TAcqCgDora> reader_;
  std::unique_ptr<TfmBalance> window_;

 private:
  void Note(const char* call) {
    std::lock_guard lock(mutex_);
    calls_.emplace_back(call);
  }

  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::deque<BalanceLoads> loads_;
  bool given_ = true;
};

}  // namespace vard99::testing
