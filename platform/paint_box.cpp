#include "platform/paint_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
  // The image covers the whole widget: no background to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  ensureSize();
}

bool PaintBox::ensureSize() {
  if (image_.size() == size()) return false;
  QImage resized(size(), QImage::Format_RGB32);
  resized.fill(palette().color(backgroundRole()));
  if (!image_.isNull()) {
    QPainter painter(&resized);
    painter.drawImage(0, 0, image_);
  }
  image_ = std::move(resized);
  return true;
}

void PaintBox::drawNow() {
  if (draw_) draw_(*this);
  repaint();
}

void PaintBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), image_, event->rect());
  if (transient_) transient_(painter);
}

void PaintBox::setTransient(std::function<void(QPainter&)> routine) {
  if (!routine && !transient_) return;
  transient_ = std::move(routine);
  update();
}

void PaintBox::resizeEvent(QResizeEvent* event) {
  ensureSize();
  QWidget::resizeEvent(event);
}

}  // namespace platform
