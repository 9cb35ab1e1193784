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

  QPainter& painter() { return *painter_; }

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
  int textWidth(const std::string& text) const;
  int textHeight() const;  // the font's line height
  void setPixel(int x, int y, const QColor& color);

 private:
  void prepare();

  std::optional<QPainter> owned_;
  QPainter* painter_;
  QPen pen_;
  std::optional<QColor> brush_;
  QColor textColor_ = Qt::black;
  QPoint position_;
};

}  // namespace platform
