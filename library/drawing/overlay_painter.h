// A device context as the overlay layer uses it: what was last selected (pen, brush,
// font), the text colour and alignment and the background colour and mode stay in
// force from one step of the layer to the next, over the GDI-rule canvas.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <optional>
#include <string>

#include "drawing/overlay_mappings.h"
#include "platform/canvas.h"

class QPainter;

namespace vardbox {

// The overlay's text font: Arial of 13 pixels character height, normal or bold.
QFont OverlayFont(bool bold);

class TOverlayPainter {
 public:
  // A painter carries no text colour: its pen colour stands for the device context's
  // text colour, and its brush for the brush the context holds.
  explicit TOverlayPainter(QPainter& dc);
  TOverlayPainter(const TOverlayPainter&) = delete;
  TOverlayPainter& operator=(const TOverlayPainter&) = delete;

  // Width 0 or 1 is the 1-pixel pen.
  void SelectPen(const QColor& color, int width = 1, Qt::PenStyle style = Qt::SolidLine);
  void SelectBrush(const QColor& color);
  void SelectNoBrush();
  void SelectFont(const QFont& font);
  void SetTextColor(const QColor& color) { textColor_ = color; }
  void SetBackgroundColor(const QColor& color) { backgroundColor_ = color; }
  // Opaque: a text's box is filled with the background colour first.
  void SetOpaque(bool opaque) { opaque_ = opaque; }
  // Right-aligned: a text ends at its point instead of starting there.
  void SetRightAligned(bool right) { rightAligned_ = right; }

  // Text with its top left (top right when right-aligned) corner at (x, y).
  void Text(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const { return canvas_.textWidth(text); }
  int TextHeight() const { return canvas_.textHeight(); }

  // Lines leave out their last point; a line reaching far outside the picture is cut
  // to a range that keeps its course.
  void Line(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y) { position_ = {x, y}; }
  void MoveTo(TPixel p) { MoveTo(p.X, p.Y); }
  void LineTo(int x, int y);
  void LineTo(TPixel p) { LineTo(p.X, p.Y); }
  void Pixel(int x, int y, const QColor& color) { canvas_.setPixel(x, y, color); }
  // Outline in the pen, inside in the brush; right and bottom edges excluded.
  void Rectangle(int x1, int y1, int x2, int y2) { canvas_.rectangle(x1, y1, x2, y2); }
  void Ellipse(int x1, int y1, int x2, int y2) { canvas_.ellipse(x1, y1, x2, y2); }
  // A 1-pixel border of the colour just inside (x1, y1)-(x2, y2).
  void FrameRect(int x1, int y1, int x2, int y2, const QColor& color);
  // Filled in the colour, no outline; the corners may come in any order.
  void FillRect(int x1, int y1, int x2, int y2, const QColor& color);
  // A closed triangle: outline in the pen, inside in the brush.
  void Triangle(TPixel a, TPixel b, TPixel c);
  void Icon(TPixel corner, const QImage& icon);

 private:
  struct Pen {
    QColor color;
    int width = 1;
    Qt::PenStyle style = Qt::SolidLine;
  };
  void ApplyBrush();

  platform::Canvas canvas_;
  Pen pen_;
  std::optional<QColor> brush_;
  QColor textColor_;
  QColor backgroundColor_ = Qt::white;
  bool opaque_ = false;
  bool rightAligned_ = false;
  TPixel position_;
};

}  // namespace vardbox
