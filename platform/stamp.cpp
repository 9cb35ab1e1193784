// Canvas stamps: the shape is drawn once by a canvas in two marker colours, so that a
// stamp has exactly the pixels that rectangle() or ellipse() give.
#include "platform/stamp.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/canvas.h"

namespace platform {

namespace {

// Both markers are opaque, so the premultiplied image stores them unchanged and ShapeRuns can
// compare pixels exactly.
const QRgb kOutlineMarker = qRgb(255, 0, 0);
const QRgb kInsideMarker = qRgb(0, 0, 255);

enum class Shape { Rectangle, Ellipse };

// Draws the shape at the origin of a transparent image the size of its box, then reads each row
// back as runs shifted by left and top. The corners may come in either order; a box without width
// or height gives no runs.
std::vector<Stamp::Run> ShapeRuns(const QPen& pen, Shape shape, int x1, int y1, int x2, int y2) {
  std::vector<Stamp::Run> runs;
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  const int width = std::abs(x2 - x1), height = std::abs(y2 - y1);
  if (width == 0 || height == 0) return runs;
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The canvas lives in its own block so that it is gone before the pixels are read. The pen
    // keeps its style, and a cosmetic pen counts as 1 wide.
    Canvas marker(image);
    marker.setPen(QColor::fromRgb(kOutlineMarker), pen.isCosmetic() ? 1 : pen.width(), pen.style());
    marker.setBrush(QColor::fromRgb(kInsideMarker));
    if (shape == Shape::Rectangle) {
      marker.rectangle(0, 0, width, height);
    } else {
      marker.ellipse(0, 0, width, height);
    }
  }
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width;) {
      const QRgb pixel = line[x];
      int end = x + 1;
      while (end < width && line[end] == pixel) ++end;
      // Transparent stretches are dropped. With left = -1, a row of red, three blue and red gives
      // runs of lengths 1, 3 and 1 at dx -1, 0 and 3.
      if (qAlpha(pixel) != 0) runs.push_back({top + y, left + x, end - x, pixel == kOutlineMarker});
      x = end;
    }
  }
  return runs;
}

}  // namespace

Stamp Canvas::makeRectangleStamp(int x1, int y1, int x2, int y2) const {
  Stamp stamp;
  stamp.runs_ = std::make_shared<const std::vector<Stamp::Run>>(
      ShapeRuns(pen_, Shape::Rectangle, x1, y1, x2, y2));
  SetBox(stamp);
  return stamp;
}

Stamp Canvas::makeEllipseStamp(int x1, int y1, int x2, int y2) const {
  Stamp stamp;
  stamp.runs_ = std::make_shared<const std::vector<Stamp::Run>>(
      ShapeRuns(pen_, Shape::Ellipse, x1, y1, x2, y2));
  SetBox(stamp);
  return stamp;
}

// Finds the smallest box around the runs, with exclusive far edges: a run at dx 3 of length 1
// gives right_ = 4. An empty stamp keeps its zero box, as the starting extremes would otherwise
// stay.
void Canvas::SetBox(Stamp& stamp) {
  if (stamp.empty()) return;
  stamp.left_ = stamp.top_ = INT_MAX;
  stamp.right_ = stamp.bottom_ = INT_MIN;
  for (const Stamp::Run& run : *stamp.runs_) {
    stamp.left_ = std::min(stamp.left_, run.dx);
    stamp.right_ = std::max(stamp.right_, run.dx + run.length);
    stamp.top_ = std::min(stamp.top_, run.dy);
    stamp.bottom_ = std::max(stamp.bottom_, run.dy + 1);
  }
}

// Tells whether stamps may write straight into the image's memory. The answer is kept in
// directBits_, null meaning no, and reused while directChecked_ is set. Raw writes skip the
// painter, so it must have no transform, clipping, opacity or other blending mode to apply.
bool Canvas::directTarget() {
  if (directChecked_) return directBits_ != nullptr;
  directChecked_ = true;
  directBits_ = nullptr;
  QPaintDevice* device = painter_->device();
  if (device == nullptr || device->devType() != QInternal::Image) return false;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  const bool plain32 = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                       format == QImage::Format_ARGB32_Premultiplied;
  // Writing into shared pixels would change the other copies too.
  if (plain32 && image->isDetached() && painter_->deviceTransform().isIdentity() &&
      !painter_->hasClipping() &&
      painter_->compositionMode() == QPainter::CompositionMode_SourceOver &&
      painter_->opacity() == 1.0) {
    // The painter draws at once into the image, so its pixels can be written alongside.
    directBits_ = const_cast<uchar*>(image->constBits());
    directStride_ = image->bytesPerLine();
    directWidth_ = image->width();
    directHeight_ = image->height();
  }
  return directBits_ != nullptr;
}

void Canvas::stamp(const Stamp& shape, int x, int y) {
  // rgb() gives an opaque colour, so overwriting a pixel equals painting over it. A null pointer
  // passed on tells stampRuns to skip that part.
  const QRgb outline = pen_.color().rgb();
  const QRgb inside = brush_ ? brush_->rgb() : 0;
  stampRuns(shape, x, y, pen_.style() != Qt::NoPen ? &outline : nullptr,
            brush_ ? &inside : nullptr);
}

void Canvas::stampRuns(const Stamp& shape, int x, int y, const QRgb* outline, const QRgb* inside) {
  if (shape.empty()) return;
  if (directTarget()) {
    if (outline != nullptr && inside != nullptr && fitsDirect(shape, x, y)) {
      writeDirect(shape, x, y, *outline, *inside);
      return;
    }
    for (const Stamp::Run& run : *shape.runs_) {
      const QRgb* colour = run.outline ? outline : inside;
      const int py = y + run.dy;
      if (colour == nullptr || py < 0 || py >= directHeight_) continue;
      // Clips the run to the image: x + dx = -3 with length 5 leaves pixels 0 and 1. A run wholly
      // outside ends with x1 >= x2.
      const int x1 = std::max(x + run.dx, 0);
      const int x2 = std::min(x + run.dx + run.length, directWidth_);
      if (x1 >= x2) continue;
      auto* line = reinterpret_cast<QRgb*>(directBits_ + py * directStride_);
      std::fill(line + x1, line + x2, *colour);
    }
    return;
  }
  for (const Stamp::Run& run : *shape.runs_) {
    const QRgb* colour = run.outline ? outline : inside;
    if (colour == nullptr) continue;
    // Here the painter applies its own transform and clipping to each run, drawn as a rectangle
    // one pixel high.
    painter_->fillRect(QRect(x + run.dx, y + run.dy, run.length, 1), QColor::fromRgb(*colour));
  }
}

}  // namespace platform
