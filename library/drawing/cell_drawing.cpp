/*
 * Turns palette entries into the colours, cell styles and fonts that the drawings use, and paints
 * cells from cached stamps. A caller selects a style and then draws shapes with it; the style
 * stays in force until the next Select.
 */
#include "drawing/cell_drawing.h"

#include <QPainter>

#include "drawing/palette.h"
#include "settings/library_state.h"

namespace vardbox {

namespace {

// The 8-point system font at 96 dots an inch.
constexpr int kStockFontPixels = 11;
// Percentage labels: 8 pixels high, extra-light.
constexpr int kPercentFontPixels = 8;
constexpr int kPercentFontWeight = 200;

}  // namespace

QColor EntryColor(int entry) {
  return platform::colorFromRef(Palette.Color(entry));
}

// With the grid on, the outline takes the grid colour; without it, outline and inside are the same
// colour and the cell looks plain.
TCellStyle EntryStyle(int entry, bool cellGrid) {
  return {EntryColor(cellGrid ? kEntryCellGrid : entry).rgb(), EntryColor(entry).rgb()};
}

// Indexed directly by level, hence the extra element; entry 0 belongs to no level and is not
// filled from the palette.
std::array<TCellStyle, kLevelCount + 1> LevelStyles(bool cellGrid) {
  std::array<TCellStyle, kLevelCount + 1> styles;
  for (int level = 1; level <= kLevelCount; ++level) styles[level] = EntryStyle(level, cellGrid);
  return styles;
}

void TCellPainter::Select(const TCellStyle& style) {
  outline_ = style.pen;
  inside_ = style.brush;
}

void TCellPainter::Shape(int x1, int y1, int x2, int y2) {
  // An empty or reversed box draws nothing, so StampFor gets sizes of at least 1.
  if (x2 <= x1 || y2 <= y1) return;
  // Stamps are made at the origin and placed here, so a box from (5, 3) to (12, 10) reuses any 7 x
  // 7 stamp.
  canvas_.stamp(StampFor(x2 - x1, y2 - y1), x1, y1, outline_, inside_);
}

const platform::Stamp& TCellPainter::StampFor(int width, int height) {
  // Neighbouring cells often share a size, so the last stamp is tried before the search. The
  // bounds check covers the empty cache.
  if (last_ < stamps_.size() && stamps_[last_].width == width && stamps_[last_].height == height) {
    return stamps_[last_].stamp;
  }
  for (last_ = 0; last_ < stamps_.size(); ++last_) {
    if (stamps_[last_].width == width && stamps_[last_].height == height) {
      return stamps_[last_].stamp;
    }
  }
  // The cache is keyed by size alone, so square_ must not change once a stamp exists.
  stamps_.push_back({width, height,
                     square_ ? canvas_.makeRectangleStamp(0, 0, width, height)
                             : canvas_.makeEllipseStamp(0, 0, width, height)});
  last_ = stamps_.size() - 1;
  return stamps_[last_].stamp;
}

// Saves the painter's state for the destructor to restore, so `dc` must outlive this object, and
// other saves made meanwhile must be restored before it ends. A null textColour keeps the current
// pen.
TOverlayHandOver::TOverlayHandOver(QPainter& dc, const QColor* textColour) : dc_(dc) {
  dc_.save();
  dc_.setBrush(EntryColor(kEntryBackground));
  if (textColour != nullptr) dc_.setPen(*textColour);
}

TOverlayHandOver::~TOverlayHandOver() {
  dc_.restore();
}

QFont StockVariableFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kStockFontPixels);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QFont PercentFont() {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kPercentFontPixels);
  font.setWeight(static_cast<QFont::Weight>(kPercentFontWeight));
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace vardbox
