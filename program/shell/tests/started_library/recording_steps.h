// Steps played while the main window's kind chooser or a recording of the simulated
// plate is on: each runs once its condition holds, in the order given; a step that
// waits too long fails the test and lets the next one go.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <deque>
#include <functional>
#include <memory>

#include "platform/paint_box.h"
#include "shell/tests/modal_steps.h"
#include "main_window/tfm_type.h"
#include "main_window/tfm_vard_main.h"

namespace vard99::testing {

// A picture in colour: the library's pressure image, not a black, white or grey fill.
inline bool HasColour(const QImage& image) {
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) return true;
    }
  return false;
}

class RecordingSteps {
 public:
  explicit RecordingSteps(std::function<TfmVardMain&()> main) : main_(std::move(main)) {}

  // Starts a new list of steps; a recording left open at the end is cancelled.
  ModalSteps& Steps() {
    conditions_.clear();
    waitedTicks_ = 0;
    steps_ = std::make_unique<ModalSteps>(
        [this] {
          if (conditions_.empty()) return true;
          if (++waitedTicks_ > kMaxWaitTicks) {
            ADD_FAILURE() << "a step waited too long for its condition";
            conditions_.front() = [] { return true; };
          }
          return conditions_.front()();
        },
        [this] { main_().B_Mes_CancelClick(); });
    return *steps_;
  }
  void Reset() { steps_.reset(); }
  bool ChooserShown() { return main_().Chooser()->isVisible(); }
  // True once the library's live picture is in the acquisition box.
  bool PreviewPainted() {
    return HasColour(main_().control<platform::PaintBox>("pbDessin1")->image());
  }
  void StepWhen(std::function<bool()> condition, std::function<void()> step) {
    conditions_.push_back(std::move(condition));
    steps_->add([this, step] {
      conditions_.pop_front();
      waitedTicks_ = 0;
      step();
    });
  }
  void ClickChooser(const char* button) {
    StepWhen([this] { return ChooserShown(); },
             [this, button] { main_().Chooser()->findChild<QAbstractButton*>(button)->click(); });
  }
  void Run(std::function<void()> command) {
    steps_->start();
    command();
    steps_->stop();
  }

 private:
  static constexpr int kMaxWaitTicks = 3000;  // ticks of 10 ms

  std::function<TfmVardMain&()> main_;
  std::unique_ptr<ModalSteps> steps_;
  std::deque<std::function<bool()>> conditions_;
  int waitedTicks_ = 0;
};

}  // namespace vard99::testing
