// Where the sensor cells of a pressure picture fall and how large they are drawn:
// plain numbers that the cell views turn into shapes.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace vardbox {

// The smallest half size of a drawn cell, in pixels.
constexpr int kMinCellHalfSize = 1;

// Nearest integer, halves to the even neighbour.
inline int Rnd(double value) {
  return static_cast<int>(std::nearbyint(value));
}

// Pixels from one cell centre to the next: `span` pixels shared by `count` cells,
// enlarged by the zoom `percent` (100 is the plain picture).
double CellPitch(uint16_t span, int count, double percent);

// How far the normal view moves its cells back up and to the left at the zoom
// `percent`, so that a zoomed picture keeps its middle: 4 pixels a percent.
int32_t DrawShiftFor(double percent);

// The pixel centre of each cell of the normal, iso and percentage views.
struct TCellPlacement {
  double pitchX = 1;
  double pitchY = 1;
  double originX = 0;  // subtracted from a centre before the zoom (pan and shift)
  double originY = 0;
  double zoom = 1;

  int X(int column) const { return Rnd((column * pitchX + (pitchX + 1) / 2 - originX) * zoom); }
  int Y(int line) const { return Rnd((line * pitchY + (pitchY + 1) / 2 - originY) * zoom); }
};

struct THalfSize {
  int x = kMinCellHalfSize;
  int y = kMinCellHalfSize;
};

// A cell sized by its level (1..100, or the part 1..2 of the medial view): level 100
// spans half its pitch; never below the minimum.
THalfSize LevelHalfSize(int level, double pitchX, double pitchY);
// A full-size cell: half its pitch, one pixel more on each side at interpolation 8 so
// that the small interpolated cells close up; never below the minimum.
THalfSize FullHalfSize(double pitchX, double pitchY, uint8_t interpolation);
// Half the pitch, truncated: the cells of the iso and percentage views.
THalfSize TruncatedHalfSize(double pitchX, double pitchY);

// The label of a cell of the percentage view: its percentage of the image maximum,
// "%" for 100. Empty when the maximum is 0 (nothing to compare with).
std::string PercentLabel(uint8_t value, uint8_t maximum);

// No colour class: the value is at most 3 % of the largest (or the largest is 0).
constexpr int kNoContactClass = -1;
// The colour class 0..6 of a contact-map value by its percentage of the largest value.
int ContactClass(int value, int32_t largest);

struct TPixelOffset {
  int x = 0;
  int y = 0;
};

// Where the medial/lateral view moves its cells at an interpolation factor, given
// its (interpolated) pitch.
TPixelOffset MedialGridOffset(uint8_t interpolation, float pitchX, float pitchY);

}  // namespace vardbox
