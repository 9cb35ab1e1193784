/*
 * Works out cell pitches, half sizes, labels and colour classes as plain arithmetic, with no
 * drawing and no state kept between calls. A view gets its pitch from the picture size first and
 * hands it to one of the size functions, which round it to whole pixels or cut it off. A largest
 * value of 0 is caught before it can become a divisor.
 */
#include "drawing/cell_geometry.h"

#include <algorithm>
#include <array>

namespace vardbox {

namespace {

// Percentages at the top of contact classes 0..5; class 6 takes everything above.
constexpr std::array<int, 6> kContactClassTops = {14, 30, 46, 62, 78, 94};
// At this percentage or below a contact-map value is not drawn.
constexpr int kContactHiddenTop = 3;

int AtLeastMin(int size) {
  return std::max(size, kMinCellHalfSize);
}

}  // namespace

double CellPitch(uint16_t span, int count, double percent) {
  return static_cast<double>(span) / count * percent / 100;
}

int32_t DrawShiftFor(double percent) {
  return Rnd((percent - 100) * 4);
}

THalfSize LevelHalfSize(int level, double pitchX, double pitchY) {
  // Level 50 at pitch 20 gives 50 * 20 * 0.005 = 5; level 1 rounds to 0 and is raised to 1.
  return {AtLeastMin(Rnd(level * pitchX * 0.005)), AtLeastMin(Rnd(level * pitchY * 0.005))};
}

THalfSize FullHalfSize(double pitchX, double pitchY, uint8_t interpolation) {
  const int extra = interpolation == 8 ? 1 : 0;
  return {AtLeastMin(Rnd(pitchX * 0.5) + extra), AtLeastMin(Rnd(pitchY * 0.5) + extra)};
}

THalfSize TruncatedHalfSize(double pitchX, double pitchY) {
  // No minimum applies here: a pitch below 2 gives 0.
  return {static_cast<int>(pitchX * 0.5), static_cast<int>(pitchY * 0.5)};
}

std::string PercentLabel(uint8_t value, uint8_t maximum) {
  if (maximum == 0) return {};
  const int percent = Rnd(static_cast<double>(value) / maximum * 100);
  return percent < 100 ? std::to_string(percent) : "%";
}

int ContactClass(int value, int32_t largest) {
  if (largest <= 0) return kNoContactClass;
  const int percent = Rnd(value * 100.0 / largest);
  if (percent <= kContactHiddenTop) return kNoContactClass;
  // Finds the first top not below the percentage, so a top belongs to its own class: 14 gives 0,
  // 15 gives 1, and 95 runs past the last top to 6.
  const auto top = std::lower_bound(kContactClassTops.begin(), kContactClassTops.end(), percent);
  return static_cast<int>(top - kContactClassTops.begin());
}

TPixelOffset MedialGridOffset(uint8_t interpolation, float pitchX, float pitchY) {
  // Interpolated cells by which the picture moves right and down.
  double cells = 0;
  switch (interpolation) {
    case 2:
      cells = 0.5;
      break;
    case 4:
      cells = 1.5;
      break;
    case 8:
      cells = 3.75;
      break;
    default:
      break;
  }
  return {Rnd(pitchX * cells), Rnd(pitchY * cells)};
}

}  // namespace vardbox
