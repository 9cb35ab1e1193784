/*
 * Turns coordinates with exclusive right and bottom edges into QPainter calls. Pen, brush and text
 * colour are kept in the canvas and handed to the painter as a shape or text is drawn, whereas the
 * font goes to the painter at once and is read back for measuring. Both constructors end in
 * prepare(), and the destructor either ends the canvas's own painter or restores the state saved
 * from a borrowed one.
 */
#include "platform/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

void normalize(int& x1, int& y1, int& x2, int& y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
}

}  // namespace

// owned_ is declared before painter_, so it exists by the time its address is taken.
Canvas::Canvas(QImage& image) : owned_(std::in_place, &image), painter_(&*owned_) {
  prepare();
}

Canvas::Canvas(QPainter& painter) : painter_(&painter) {
  painter_->save();
  prepare();
}

Canvas::~Canvas() {
  if (owned_) {
    owned_->end();
  } else {
    painter_->restore();
  }
}

void Canvas::prepare() {
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  // A fresh GDI device context: black 1-pixel pen, white brush.
  setPen(Qt::black);
  setBrush(Qt::white);
}

void Canvas::setPen(const QColor& color, int width, Qt::PenStyle style) {
  pen_ = QPen(color, std::max(width, 1), style);
  // A cosmetic pen stays one pixel wide under a scaling transform, and line() uses the flag to
  // recognise thin pens.
  pen_.setCosmetic(width <= 1);
  pen_.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
  pen_.setJoinStyle(width <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
}

void Canvas::setNoPen() {
  pen_.setStyle(Qt::NoPen);
}

void Canvas::setBrush(const QColor& color) {
  brush_ = color;
}

void Canvas::setNoBrush() {
  brush_.reset();
}

void Canvas::setFont(const QFont& font) {
  painter_->setFont(font);
}

void Canvas::setTextColor(const QColor& color) {
  textColor_ = color;
}

void Canvas::fillRect(int x1, int y1, int x2, int y2) {
  if (brush_) fillRect(x1, y1, x2, y2, *brush_);
}

void Canvas::fillRect(int x1, int y1, int x2, int y2, const QColor& color) {
  // Corners are not swapped here, so a reversed box draws nothing.
  if (x2 <= x1 || y2 <= y1) return;
  painter_->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), color);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
  normalize(x1, y1, x2, y2);
  if (pen_.style() == Qt::NoPen) {
    // With no pen, (0, 0)-(10, 10) fills pixels 0 to 8; with one, the fill covers 0 to 9 and the
    // outline is then drawn over its edge.
    fillRect(x1, y1, x2 - 1, y2 - 1);
    return;
  }
  fillRect(x1, y1, x2, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  painter_->setPen(pen_);
  painter_->setBrush(Qt::NoBrush);
  // Qt's aliased outline covers width + 1 pixels.
  painter_->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
  normalize(x1, y1, x2, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  painter_->setPen(pen_);
  painter_->setBrush(brush_ ? QBrush(*brush_) : QBrush(Qt::NoBrush));
  painter_->drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Canvas::line(int x1, int y1, int x2, int y2) {
  if (pen_.style() == Qt::NoPen) return;
  painter_->setPen(pen_);
  if (!pen_.isCosmetic() || pen_.style() != Qt::SolidLine) {
    painter_->drawLine(x1, y1, x2, y2);
    return;
  }
  // Thin solid lines step along the longer axis and stop before the last point.
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
  const int steps = std::max(dx, dy);
  if (steps == 0) return;
  QPolygon points(steps);
  for (int i = 0; i < steps; ++i) {
    // Minor-axis offset rounded to nearest (halves away from the start).
    if (dx >= dy) {
      // From (0, 0) to (4, 2) the points are (0, 0), (1, 1), (2, 1) and (3, 2). dx cannot be 0
      // here, since steps is above 0 and dx is at least dy.
      points[i] = QPoint(x1 + sx * i, y1 + sy * ((2 * i * dy + dx) / (2 * dx)));
    } else {
      points[i] = QPoint(x1 + sx * ((2 * i * dx + dy) / (2 * dy)), y1 + sy * i);
    }
  }
  QPen pointPen = pen_;
  pointPen.setCapStyle(Qt::SquareCap);  // a flat cap would draw no points
  painter_->setPen(pointPen);
  painter_->drawPoints(points);
}

void Canvas::moveTo(int x, int y) {
  position_ = QPoint(x, y);
}

void Canvas::lineTo(int x, int y) {
  line(position_.x(), position_.y(), x, y);
  // The position moves even when line() draws nothing.
  position_ = QPoint(x, y);
}

void Canvas::textOut(int x, int y, const std::string& text) {
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(painter_->font());
  if (brush_)
    painter_->fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), *brush_);
  painter_->setPen(textColor_);
  // drawText wants the baseline, so the ascent is added to the top.
  painter_->drawText(x, y + metrics.ascent(), s);
}

void Canvas::textCentred(int x1, int y1, int x2, int y2, const std::string& text) {
  normalize(x1, y1, x2, y2);
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(painter_->font());
  // Text wider than the box starts left of it: 30 pixels in a box of 20 give x1 - 5, and the clip
  // cuts both ends.
  const int x = x1 + (x2 - x1 - metrics.horizontalAdvance(s)) / 2;
  const int y = y1 + (y2 - y1 - metrics.height()) / 2;
  painter_->save();
  // Intersecting keeps any clip the painter already had; restore() then puts it back along with
  // the pen.
  painter_->setClipRect(QRect(x1, y1, x2 - x1, y2 - y1), Qt::IntersectClip);
  painter_->setPen(textColor_);
  painter_->drawText(x, y + metrics.ascent(), s);
  painter_->restore();
}

int Canvas::textWidth(const std::string& text) const {
  return QFontMetrics(painter_->font()).horizontalAdvance(QString::fromStdString(text));
}

int Canvas::textHeight() const {
  return QFontMetrics(painter_->font()).height();
}

void Canvas::setPixel(int x, int y, const QColor& color) {
  painter_->fillRect(QRect(x, y, 1, 1), color);
}

}  // namespace platform
