// Plays a test's steps on modal windows. Each step runs from a timer of its own, started
// before the step runs: a step that opens another modal window (whose loop then runs
// inside that step) does not hold back the steps after it, as one repeating timer would.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

namespace vard99::testing {

class ModalSteps {
 public:
  // `ready`: whether a window the steps work on is showing. `stuck`: called when the
  // steps ran out while one still shows (it should close it, so the test ends).
  ModalSteps(std::function<bool()> ready, std::function<void()> stuck)
      : ready_(std::move(ready)), stuck_(std::move(stuck)) {}

  void add(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool empty() const { return steps_.empty(); }

  // Call before the modal window is shown; stop() once it has returned.
  void start() {
    running_ = true;
    idleTicks_ = 0;
    schedule();
  }
  void stop() { running_ = false; }

 private:
  static constexpr int kTickMs = 10;
  static constexpr int kStuckTicks = 300;

  void schedule() {
    QTimer::singleShot(kTickMs, &context_, [this] { tick(); });
  }
  void tick() {
    if (!running_) return;
    schedule();
    if (!ready_()) return;
    if (steps_.empty()) {
      if (++idleTicks_ == kStuckTicks) {
        ADD_FAILURE() << "a modal window was left open with no step to answer it";
        stuck_();
      }
      return;
    }
    idleTicks_ = 0;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
  }

  std::function<bool()> ready_;
  std::function<void()> stuck_;
  std::deque<std::function<void()>> steps_;
  QObject context_;  // pending timers end with the driver
  bool running_ = false;
  int idleTicks_ = 0;
};

}  // namespace vard99::testing
