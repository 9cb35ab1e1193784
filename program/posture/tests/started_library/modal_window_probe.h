// Looks into a modal window while it runs: a step waits until a window of the type is
// the modal one, runs the test's checks on it and closes it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace vard99::testing {

template <typename Window>
class ModalProbe {
 public:
  explicit ModalProbe(std::function<void(Window&)> check) : check_(std::move(check)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start(10);
  }
  ~ModalProbe() { timer_.stop(); }
  bool seen() const { return seen_; }

 private:
  static constexpr int kGiveUpTicks = 1000;
  void tick() {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (window == nullptr) {
      if (++ticks_ == kGiveUpTicks) timer_.stop();
      return;
    }
    timer_.stop();
    seen_ = true;
    check_(*window);
    window->reject();
  }

  std::function<void(Window&)> check_;
  QTimer timer_;
  bool seen_ = false;
  int ticks_ = 0;
};

}  // namespace vard99::testing
