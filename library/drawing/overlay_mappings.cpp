/*
 * Turns sensor coordinates into picture pixels. MakeOverlayScale fixes the cell size, and the four
 * maps multiply by it, take off the offsets and end in RoundPixel.
 */
#include "drawing/overlay_mappings.h"

#include <algorithm>
#include <cmath>

namespace vardbox {

namespace {

// Far beyond any picture, yet safe to add and subtract in 32 bits.
constexpr double kPixelBound = 1 << 28;

}  // namespace

TOverlayScale MakeOverlayScale(uint16_t width, uint16_t height, uint16_t columns, uint16_t lines,
                               float drawPercent) {
  TOverlayScale s;
  // A picture 640 pixels wide with 64 columns at 50 percent gives 640 / 64 * 50 / 100 = 5 pixels
  // per cell.
  s.CellWidth = static_cast<float>(static_cast<double>(width) / columns * drawPercent / 100);
  s.CellHeight = static_cast<float>(static_cast<double>(height) / lines * drawPercent / 100);
  return s;
}

int32_t RoundPixel(double value) {
  // NaN has no order for the clamp and no defined integer conversion, so it becomes 0 first.
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::nearbyint(std::clamp(value, -kPixelBound, kPixelBound)));
}

TPixel ViewMap(const TOverlayScale& s, double x, double y, double less) {
  // The shift is zoomed along with the point, but `less` comes off after the zoom and so stays in
  // screen pixels.
  return {RoundPixel((x * s.CellWidth - s.ViewOffsetX - s.ShiftX) * s.ViewZoom - less),
          RoundPixel((y * s.CellHeight - s.ViewOffsetY - s.ShiftY) * s.ViewZoom - less)};
}

TPixel CentredViewMap(const TOverlayScale& s, double x, double y, double less) {
  const double cx = x * s.CellWidth + s.CellWidth / 2.0;
  const double cy = y * s.CellHeight + s.CellHeight / 2.0;
  return {RoundPixel((cx - s.ViewOffsetX - s.ShiftX) * s.ViewZoom - less),
          RoundPixel((cy - s.ViewOffsetY - s.ShiftY) * s.ViewZoom - less)};
}

TPixel CentredMap(const TOverlayScale& s, double x, double y, double less) {
  // Here the shift comes off after rounding: column 3 with 5-pixel cells and shift 4 gives 17.5,
  // rounded to 18, then 14.
  return {RoundPixel(x * s.CellWidth + s.CellWidth / 2.0 - less) - s.ShiftX,
          RoundPixel(y * s.CellHeight + s.CellHeight / 2.0 - less) - s.ShiftY};
}

TPixel EdgeMap(const TOverlayScale& s, double x, double y, double less) {
  return {RoundPixel(x * s.CellWidth - less) - s.ShiftX,
          RoundPixel(y * s.CellHeight - less) - s.ShiftY};
}

}  // namespace vardbox
