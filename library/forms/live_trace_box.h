// The picture of the live centre-of-pressure trace: the trace is painted into the
// picture, the warning rectangle over it at every repaint (so it never spoils the
// trace), and the mouse is handed to the window that draws the rectangle.
#pragma once

#include <QRect>
#include <functional>

#include "platform/paint_box.h"

namespace vardbox {

class TLiveTraceBox : public platform::PaintBox {
 public:
  explicit TLiveTraceBox(QWidget* parent = nullptr);

  // The rectangle's corners as drawn (left, top, right, bottom, not reordered); none
  // when `shown` is false.
  void ShowRectangle(bool shown, const QPoint& start, const QPoint& end);

  std::function<void(QPoint)> OnMouseDown;
  std::function<void(QPoint)> OnMouseMove;
  std::function<void(QPoint)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool shown_ = false;
  QPoint start_;
  QPoint end_;
};

}  // namespace vardbox
