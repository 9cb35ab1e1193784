// A panel that a form draws into through an event: with ActiveOnPaint its picture is
// made by OnPaint whenever the panel is shown or resized, and painting only copies that
// picture; without it the panel is plain.
#pragma once

#include <functional>

#include "platform/paint_box.h"

namespace vardbox {

class TDisplayPanel : public platform::PaintBox {
 public:
  explicit TDisplayPanel(QWidget* parent = nullptr);

  bool ActiveOnPaint = false;
  std::function<void()> OnPaint;

  // The picture made again.
  void Repaint();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace vardbox
