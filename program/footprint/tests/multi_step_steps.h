// Playing a test's steps on the multi-step window while its capture runs, on a clock
// that moves on at every look.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

#include "footprint/tfm_save_multi_ks.h"
#include "footprint/tfm_xacq_dyn.h"
#include "platform/clock.h"
#include "shell/tests/modal_steps.h"
#include "vardbox.h"

namespace vard99::testing {

// A clock that moves on by a few milliseconds at every look, so that a step's second of
// recording passes in about as many images as one step of the simulated plate lasts.
class StepClock {
 public:
  StepClock() {
    platform::setClockForTests([t = now_] { return t->fetch_add(kTickMs); },
                               [t = now_](uint32_t ms) { t->fetch_add(ms); });
  }
  ~StepClock() { platform::setClockForTests({}, {}); }

 private:
  static constexpr uint32_t kTickMs = 10;  // a second of recording reads one step
  std::shared_ptr<std::atomic<uint32_t>> now_ = std::make_shared<std::atomic<uint32_t>>(0);
};

// Steps played on the window while it captures: each once its condition holds, in order;
// one that waits too long fails and the window is closed.
class WindowSteps {
 public:
  explicit WindowSteps(TfmXAcqDyn& window)
      : window_(window),
        steps_(
            [this] {
              if (conditions_.empty()) return true;
              if (++waited_ > kMaxWaitTicks) {
                ADD_FAILURE() << "a step waited too long for its condition";
                conditions_.front() = [] { return true; };
              }
              return conditions_.front()();
            },
            [this] { Close(); }) {}

  void When(std::function<bool()> condition, std::function<void()> step) {
    conditions_.push_back(std::move(condition));
    steps_.add([this, step] {
      conditions_.pop_front();
      waited_ = 0;
      step();
    });
  }
  // The window shown until it closes, the steps playing; its result.
  int Run() {
    steps_.start();
    const int result = window_.ShowModal();
    steps_.stop();
    EXPECT_TRUE(conditions_.empty()) << "every step was played";
    return result;
  }

 private:
  static constexpr int kMaxWaitTicks = 3000;  // ticks of 10 ms
  void Close() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != &window_)
      static_cast<QDialog*>(modal)->done(TfmSaveMultiKS::kAbort);
    window_.StopRequested = true;
    VDCancel();
    window_.done(QDialog::Rejected);
  }

  TfmXAcqDyn& window_;
  ModalSteps steps_;
  std::deque<std::function<bool()>> conditions_;
  int waited_ = 0;
};

}  // namespace vard99::testing
