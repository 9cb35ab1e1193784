// Drawing with GDI's pixel rules on a QImage or an open QPainter: no
// antialiasing, 1-pixel pens, shapes that leave out their right and bottom edge,
// lines that leave out their last point. All drawing code goes through it.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/stamp.h"

class QImage;

namespace platform {

// A colour as it crosses the library boundary: 0x00BBGGRR.
inline QColor colorFromRef(uint32_t bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
inline uint32_t colorToRef(const QColor& c) {
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

class Canvas {
 public:
  // Paints on the image until the canvas is destroyed.
  explicit Canvas(QImage& image);
  // Borrows a painter already open (a device context given by the host); its
  // state is restored when the canvas goes.
  explicit Canvas(QPainter& painter);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The painter may change in any way: stamp() checks its target again.
  QPainter& painter() {
    directChecked_ = false;
    return *painter_;
  }

  // Width 0 or 1 is the 1-pixel pen; Qt::NoPen draws no outline.
  void setPen(const QColor& color, int width = 1, Qt::PenStyle style = Qt::SolidLine);
  void setNoPen();
  // Fills shapes and, as on a VCL canvas, the background of text.
  void setBrush(const QColor& color);
  void setNoBrush();
  void setFont(const QFont& font);
  void setTextColor(const QColor& color);

  // Right and bottom coordinates are exclusive everywhere.
  void fillRect(int x1, int y1, int x2, int y2);
  void fillRect(int x1, int y1, int x2, int y2, const QColor& color);
  // Outline with the pen, inside with the brush; without a pen one pixel smaller.
  void rectangle(int x1, int y1, int x2, int y2);
  void ellipse(int x1, int y1, int x2, int y2);
  // From (x1, y1) up to, but not including, (x2, y2).
  void line(int x1, int y1, int x2, int y2);
  void moveTo(int x, int y);
  void lineTo(int x, int y);  // as line() from the current position, which moves to (x, y)
  // Text with its top-left corner at (x, y); UTF-8.
  void textOut(int x, int y, const std::string& text);
  // One line of text centred in the box (x1, y1)-(x2, y2) and clipped to it, with no
  // background: cell labels over their cell.
  void textCentred(int x1, int y1, int x2, int y2, const std::string& text);
  int textWidth(const std::string& text) const;
  int textHeight() const;  // the font's line height
  void setPixel(int x, int y, const QColor& color);

  // Shapes drawn many times over (stamp.h): the pixels of the rectangle or ellipse
  // bounded by (x1, y1)-(x2, y2) around a point, as the current pen would outline it;
  // stamp() then draws them around (x, y) in the current pen and brush colours,
  // exactly as rectangle() or ellipse() would, only faster.
  Stamp makeRectangleStamp(int x1, int y1, int x2, int y2) const;
  Stamp makeEllipseStamp(int x1, int y1, int x2, int y2) const;
  void stamp(const Stamp& shape, int x, int y);
  // The same in the colours given (0xAARRGGBB, opaque), whatever the pen and brush.
  // Inline: a pressure picture stamps tens of thousands of cells.
  void stamp(const Stamp& shape, int x, int y, QRgb outline, QRgb inside) {
    if (directChecked_ && fitsDirect(shape, x, y)) {
      writeDirect(shape, x, y, outline, inside);
    } else {
      stampRuns(shape, x, y, &outline, &inside);
    }
  }

 private:
  void prepare();
  // Whether stamp() may write the pixels of the painter's image itself: not when the
  // painter's target, transform, clipping or composition asks for QPainter.
  bool directTarget();
  void stampRuns(const Stamp& shape, int x, int y, const QRgb* outline, const QRgb* inside);
  // Whether the whole shape at (x, y) lies in the picture whose pixels stamp() writes.
  bool fitsDirect(const Stamp& shape, int x, int y) const {
    return directBits_ != nullptr && !shape.empty() && x + shape.left_ >= 0 &&
           x + shape.right_ <= directWidth_ && y + shape.top_ >= 0 &&
           y + shape.bottom_ <= directHeight_;
  }
  // The runs written into the picture, none needing a cut.
  void writeDirect(const Stamp& shape, int x, int y, QRgb outline, QRgb inside) {
    for (const Stamp::Run& run : *shape.runs_) {
      QRgb* p = reinterpret_cast<QRgb*>(directBits_ + (y + run.dy) * directStride_) + x + run.dx;
      const QRgb colour = run.outline ? outline : inside;
      for (int k = 0; k < run.length; ++k) p[k] = colour;
    }
  }
  // The box of the stamp's runs, worked out once.
  static void SetBox(Stamp& stamp);

  std::optional<QPainter> owned_;
  QPainter* painter_;
  QPen pen_;
  std::optional<QColor> brush_;
  QColor textColor_ = Qt::black;
  QPoint position_;
  bool directChecked_ = false;
  uchar* directBits_ = nullptr;  // the image's pixels when stamp() writes them itself
  qsizetype directStride_ = 0;
  int directWidth_ = 0;
  int directHeight_ = 0;
};

}  // namespace platform
