// What the pressure-picture views share on the drawing side: the colours of the
// scale, the cell shapes and the fonts of the cell labels.
#pragma once

#include <QColor>
#include <QFont>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawing/cell_geometry.h"
#include "drawing/palette.h"
#include "platform/canvas.h"
#include "platform/stamp.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

// Acquisition types that the views treat apart.

// The pen and the brush colours of a cell (0xAARRGGBB).
struct TCellStyle {
  QRgb pen;
  QRgb brush;
};

// Entry `entry` of the library's colour scale.
QColor EntryColor(int entry);
// Pen and brush of one colour entry, or the cell-grid pen around it.
TCellStyle EntryStyle(int entry, bool cellGrid);
// Styles of the levels 1..100 (index 0 unused).
std::array<TCellStyle, kLevelCount + 1> LevelStyles(bool cellGrid);

// Draws the cells of a picture in the style last selected, as rectangles or as
// ellipses outlined by a solid one-pixel pen. Cells of one size share the pixels of
// their shape (a canvas stamp).
class TCellPainter {
 public:
  TCellPainter(platform::Canvas& canvas, bool square) : canvas_(canvas), square_(square) {}
  void Select(const TCellStyle& style);
  // The shape bounded by (x1, y1) and (x2, y2), right and bottom edges left out.
  void Shape(int x1, int y1, int x2, int y2);
  // The cell at (x, y) with half sizes (hx, hy): bounded by (x - hx, y - hy) and
  // (x + hx + 1, y + hy + 1).
  void Cell(int x, int y, THalfSize half) {
    Shape(x - half.x, y - half.y, x + half.x + 1, y + half.y + 1);
  }

  // A cell of one size and style with its stamp looked up once: a view that draws a
  // cell per value keeps one per level.
  struct TPrepared {
    platform::Stamp stamp;
    THalfSize half;
    TCellStyle style;
  };
  TPrepared Prepare(THalfSize half, const TCellStyle& style) {
    return {StampFor(2 * half.x + 1, 2 * half.y + 1), half, style};
  }
  // The same pixels as Select(cell.style) and Cell(x, y, cell.half).
  void Cell(int x, int y, const TPrepared& cell) {
    canvas_.stamp(cell.stamp, x - cell.half.x, y - cell.half.y, cell.style.pen, cell.style.brush);
  }

 private:
  struct TSizedStamp {
    int width;
    int height;
    platform::Stamp stamp;
  };
  const platform::Stamp& StampFor(int width, int height);

  platform::Canvas& canvas_;
  bool square_;
  QRgb outline_ = 0;
  QRgb inside_ = 0;
  std::vector<TSizedStamp> stamps_;
  std::size_t last_ = 0;
};

// The device context as a view hands it to the overlay layer and the stabilogram:
// the background brush selected and, where the view set one, its text colour (the
// painter's pen colour stands for it). The caller's state comes back afterwards.
class TOverlayHandOver {
 public:
  TOverlayHandOver(QPainter& dc, const QColor* textColour);
  ~TOverlayHandOver();
  TOverlayHandOver(const TOverlayHandOver&) = delete;
  TOverlayHandOver& operator=(const TOverlayHandOver&) = delete;

 private:
  QPainter& dc_;
};

// The system's variable-pitch font: the zone digits of the iso view.
QFont StockVariableFont();
// The small font of the percentage labels.
QFont PercentFont();

}  // namespace vardbox
