// Where the overlay places a point given in sensor coordinates: four mappings that
// differ in whether the point sits on a cell's edge or its centre and whether the
// pan and zoom of the picture apply. Plain numbers, no drawing.
#pragma once

#include <cstdint>

namespace vardbox {

// Pixels an icon's top left corner lies left of and above its point.
constexpr double kIconCornerOffset = 5;

struct TPixel {
  int32_t X = 0;
  int32_t Y = 0;
};

// The cell size and the offsets of one overlay drawing.
struct TOverlayScale {
  float CellWidth = 1;   // pixels per column, the picture's zoom percentage included
  float CellHeight = 1;  // pixels per line
  int32_t ShiftX = 0;    // subtracted from every position (the zoom's shift)
  int32_t ShiftY = 0;
  uint16_t ViewOffsetX = 0;  // pan, subtracted before the view zoom
  uint16_t ViewOffsetY = 0;
  float ViewZoom = 1;
};

// Cell size of a width x height picture of columns x lines sensors at drawPercent.
TOverlayScale MakeOverlayScale(uint16_t width, uint16_t height, uint16_t columns, uint16_t lines,
                               float drawPercent);

// Nearest pixel, halves to the even neighbour; values far outside any picture are held
// at a large bound rather than overflowing.
int32_t RoundPixel(double value);

// `less` is subtracted before rounding (an icon's corner).
// Pan and zoom applied, the point on the cell's top left edge.
TPixel ViewMap(const TOverlayScale& s, double x, double y, double less = 0);
// Pan and zoom applied, the point in the cell's middle.
TPixel CentredViewMap(const TOverlayScale& s, double x, double y, double less = 0);
// No pan or zoom, the point in the cell's middle.
TPixel CentredMap(const TOverlayScale& s, double x, double y, double less = 0);
// No pan or zoom, the point on the cell's top left edge.
TPixel EdgeMap(const TOverlayScale& s, double x, double y, double less = 0);

}  // namespace vardbox
