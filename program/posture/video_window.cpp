/*
 * Shows the latest picture stretched over the whole widget, with the grid and then the overlay on
 * top. Frames from the sink pass through TakeFrame into SetFrame, where directly given pictures
 * also arrive, so both are counted and announced alike. Painting works from the kept picture and
 * can be repeated at any time.
 */
#include "posture/video_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

namespace vard99 {

namespace {

// The grid: five horizontal and seven vertical white lines.
constexpr int kGridRows = 6, kGridColumns = 8;

}  // namespace

VideoWindow::VideoWindow(QWidget* parent) : QWidget(parent), sink_(new QVideoSink(this)) {
  setMouseTracking(true);
  // Qt then skips clearing the background, which holds because paintEvent fills the whole
  // rectangle first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) { TakeFrame(frame); });
}

void VideoWindow::TakeFrame(const QVideoFrame& frame) {
  // An invalid frame is dropped, so the last picture stays visible and the count does not move.
  if (!frame.isValid()) return;
  SetFrame(frame.toImage());
}

void VideoWindow::SetFrame(const QImage& frame) {
  frame_ = frame;
  // Counted before the signal, so a receiver already reads the new number; update() only schedules
  // the repaint.
  ++framesShown_;
  update();
  emit frameShown();
}

void VideoWindow::SetGrid(bool on) {
  grid_ = on;
  update();
}

void VideoWindow::SetMouse(std::function<void(int, int)> press, std::function<void(int, int)> move) {
  press_ = std::move(press);
  move_ = std::move(move);
}

void VideoWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!frame_.isNull()) painter.drawImage(rect(), frame_);
  if (grid_) {
    painter.setPen(QPen(Qt::white, 1));
    for (int i = 1; i < kGridRows; ++i) painter.drawLine(0, i * height() / kGridRows, width(), i * height() / kGridRows);
    for (int i = 1; i < kGridColumns; ++i)
      painter.drawLine(i * width() / kGridColumns, 0, i * width() / kGridColumns, height());
  }
  if (overlay_) overlay_(painter);
}

void VideoWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (press_) press_(at.x(), at.y());
  QWidget::mousePressEvent(event);
}

void VideoWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (move_) move_(at.x(), at.y());
  QWidget::mouseMoveEvent(event);
}

}  // namespace vard99
