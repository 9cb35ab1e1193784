/*
 * Draws text, lines and shapes through the canvas while remembering the selected pen, brush, text
 * settings and line position. Operations that need other settings for a moment put the selected
 * ones back, so the next shape still finds them. Lines that reach too far are cut before they get
 * to the canvas.
 */
#include "drawing/overlay_painter.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vardbox {

namespace {

// Text font of the overlay.
constexpr const char* kOverlayFontFamily = "Arial";
constexpr int kOverlayFontPixels = 13;  // character height
constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;

// Lines with an end beyond this many pixels from the origin are cut to it: the axis
// lines of a nearly vertical foot reach millions of pixels away.
constexpr int kLineLimit = 8192;

bool Outside(int v) {
  return std::abs(v) > kLineLimit;
}

// Cuts the segment to the square of kLineLimit; false when nothing of it lies inside.
bool ClipToLimit(int& x1, int& y1, int& x2, int& y2) {
  // Taken in double because the difference of two far ends can exceed an int. The segment is start
  // + t * (dx, dy), and each side of the square narrows the span t0 to t1. From (0, 0) to (16384,
  // 0) the right side gives t = 8192 / 16384 = 0.5, so the line ends at x = 8192.
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {static_cast<double>(x1) + kLineLimit, static_cast<double>(kLineLimit) - x1,
                       static_cast<double>(y1) + kLineLimit, static_cast<double>(kLineLimit) - y1};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, so it is either wholly beyond it or not limited by
    // it; dividing would fail.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the segment enters across this side and moves the start; a positive one
    // means it leaves and moves the end.
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  // The start is kept aside because x1 and y1 are overwritten before the second end is worked out.
  const double ox = x1, oy = y1;
  x1 = static_cast<int>(std::lround(ox + t0 * dx));
  y1 = static_cast<int>(std::lround(oy + t0 * dy));
  x2 = static_cast<int>(std::lround(ox + t1 * dx));
  y2 = static_cast<int>(std::lround(oy + t1 * dy));
  return true;
}

}  // namespace

QFont OverlayFont(bool bold) {
  QFont font(QString::fromLatin1(kOverlayFontFamily));
  // Outline glyphs drawn without smoothing, as the canvas draws every shape.
  font.setStyleHint(QFont::SansSerif,
                    QFont::StyleStrategy(QFont::PreferOutline | QFont::NoAntialias));
  font.setPixelSize(kOverlayFontPixels);
  font.setWeight(static_cast<QFont::Weight>(bold ? kBoldWeight : kNormalWeight));
  return font;
}

TOverlayPainter::TOverlayPainter(QPainter& dc) : canvas_(dc) {
  // Only colours are taken over from the painter; pen_ keeps its default width 1 and solid style,
  // and brush_ stays empty when the painter fills nothing.
  textColor_ = dc.pen().color();
  if (dc.brush().style() != Qt::NoBrush) brush_ = dc.brush().color();
  pen_.color = dc.pen().color();
  canvas_.setPen(pen_.color);
  ApplyBrush();
}

void TOverlayPainter::SelectPen(const QColor& color, int width, Qt::PenStyle style) {
  pen_ = {color, width, style};
  canvas_.setPen(color, width, style);
}

void TOverlayPainter::SelectBrush(const QColor& color) {
  brush_ = color;
  ApplyBrush();
}

void TOverlayPainter::SelectNoBrush() {
  brush_.reset();
  ApplyBrush();
}

void TOverlayPainter::ApplyBrush() {
  if (brush_) {
    canvas_.setBrush(*brush_);
  } else {
    canvas_.setNoBrush();
  }
}

void TOverlayPainter::SelectFont(const QFont& font) {
  canvas_.setFont(font);
}

void TOverlayPainter::Text(int x, int y, const std::string& text) {
  // The width is measured in the font now selected, so SelectFont has to come first. A 40-pixel
  // text at x = 100 starts at 60.
  if (rightAligned_) x -= canvas_.textWidth(text);
  // The canvas fills a text's box with its brush: the background colour when opaque.
  if (opaque_) {
    canvas_.setBrush(backgroundColor_);
  } else {
    canvas_.setNoBrush();
  }
  canvas_.setTextColor(textColor_);
  canvas_.textOut(x, y, text);
  // Without this, the next shape would be filled with the text's background or not at all.
  ApplyBrush();
}

void TOverlayPainter::Line(int x1, int y1, int x2, int y2) {
  if ((Outside(x1) || Outside(y1) || Outside(x2) || Outside(y2)) && !ClipToLimit(x1, y1, x2, y2))
    return;
  canvas_.line(x1, y1, x2, y2);
}

void TOverlayPainter::LineTo(int x, int y) {
  // The position moves to the requested end even when the line was cut or dropped, so a following
  // LineTo keeps its true course.
  Line(position_.X, position_.Y, x, y);
  position_ = {x, y};
}

void TOverlayPainter::FrameRect(int x1, int y1, int x2, int y2, const QColor& color) {
  canvas_.setPen(color);
  canvas_.setNoBrush();
  canvas_.rectangle(x1, y1, x2, y2);
  canvas_.setPen(pen_.color, pen_.width, pen_.style);
  ApplyBrush();
}

void TOverlayPainter::FillRect(int x1, int y1, int x2, int y2, const QColor& color) {
  canvas_.fillRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), color);
}

void TOverlayPainter::Triangle(TPixel a, TPixel b, TPixel c) {
  // Drawn on the QPainter directly; save and restore keep the pen and brush set here from reaching
  // later canvas drawing.
  QPainter& p = canvas_.painter();
  p.save();
  QPen pen(pen_.color, std::max(pen_.width, 1), pen_.style);
  // A cosmetic pen stays one pixel wide whatever the painter's scaling.
  pen.setCosmetic(pen_.width <= 1);
  p.setPen(pen);
  p.setBrush(brush_ ? QBrush(*brush_) : QBrush(Qt::NoBrush));
  p.drawPolygon(QPolygon({QPoint(a.X, a.Y), QPoint(b.X, b.Y), QPoint(c.X, c.Y)}));
  p.restore();
}

void TOverlayPainter::Icon(TPixel corner, const QImage& icon) {
  if (!icon.isNull()) canvas_.painter().drawImage(corner.X, corner.Y, icon);
}

}  // namespace vardbox
