/*
 * Draws the warning rectangle over the trace picture and passes mouse positions on through
 * callbacks. ShowRectangle stores the corners and asks for a repaint; paintEvent then draws the
 * outline on the widget, after the base class has painted the picture.
 */
#include "forms/live_trace_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace vardbox {

TLiveTraceBox::TLiveTraceBox(QWidget* parent) : platform::PaintBox(parent) {
  setCursor(Qt::CrossCursor);
}

void TLiveTraceBox::ShowRectangle(bool shown, const QPoint& start, const QPoint& end) {
  shown_ = shown;
  start_ = start;
  end_ = end;
  update();
}

void TLiveTraceBox::paintEvent(QPaintEvent* event) {
  platform::PaintBox::paintEvent(event);
  if (!shown_) return;
  QPainter painter(this);
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::NoBrush);
  // A drag upwards or to the left puts the end before the start, so the corners are reordered for
  // drawing only.
  painter.drawRect(QRect(start_, end_).normalized());
}

void TLiveTraceBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event->position().toPoint());
}

void TLiveTraceBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event->position().toPoint());
}

void TLiveTraceBox::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(event->position().toPoint());
}

}  // namespace vardbox
