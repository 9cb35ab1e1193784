// Edits of the recorded images in memory: one-sensor shifts, quarter turns, the half
// turn and mirror of a sequence, and the clearing of half the columns. Each ends with
// the maximum images and the results rebuilt.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/image_edit_grid.h"
#include "numeric/image_rotation.h"
#include "acquisition/acquisition_type.h"
#include "plates/plate_family.h"
#include "settings/current_measure.h"

namespace vardbox {

namespace {

using edit::GridOf;
using edit::ImageAt;
using edit::TGrid;
using namespace edit::directions;

// The quarter-turn helpers take line and column counts as bytes.
constexpr int kLargestTurnedSide = 255;

// The edge that a shift in `direction` would push out of the grid holds pressure.
bool EdgeLoaded(const TAcqui& a, const TGrid& g, int image, uint8_t direction, uint8_t threshold) {
  switch (direction) {
    case kTowardsFirstColumn:
      return a.ColumnHasPressure(image, 0, threshold);
    case kTowardsFirstLine:
      return a.RowHasPressure(image, 0, 0, threshold);
    case kTowardsLastColumn:
      return a.ColumnHasPressure(image, g.columns - 1, threshold);
    default:
      return a.RowHasPressure(image, 0, g.lines - 1, threshold);
  }
}

// Moves one image by one sensor; the line or column that comes in is zero.
void ShiftImage(std::span<uint8_t> image, const TGrid& g, uint8_t direction) {
  uint8_t* const p = image.data();
  const std::size_t width = g.columns;
  const std::size_t moved = std::size_t(g.lines - 1) * width;
  switch (direction) {
    case kTowardsFirstColumn:
      for (int l = 0; l < g.lines; ++l) {
        uint8_t* row = p + l * width;
        std::memmove(row, row + 1, width - 1);
        row[width - 1] = 0;
      }
      break;
    case kTowardsLastColumn:
      for (int l = 0; l < g.lines; ++l) {
        uint8_t* row = p + l * width;
        std::memmove(row + 1, row, width - 1);
        row[0] = 0;
      }
      break;
    case kTowardsFirstLine:
      std::memmove(p, p + width, moved);
      std::memset(p + moved, 0, width);
      break;
    default:
      std::memmove(p + width, p, moved);
      std::memset(p, 0, width);
  }
}

bool IsFlippedSequence(const TAcqui& a) {
  return a.TypeAcq == TAcqType::Sequence && HasFlippedSequences(a.Plate.Model);
}

// Exchanges sensor (k, j) with the sensor `partner` gives, for the lines [0, lineEnd)
// and the columns [0, columnEnd) of every recorded image, then rebuilds.
template <class Partner>
void ExchangeSensors(TAcqui& a, int lineEnd, int columnEnd, Partner partner) {
  const TGrid g = GridOf(a);
  const auto [first, end] = edit::FootImages(a, 0);
  for (int k = first; k < end; ++k) {
    uint8_t* const p = ImageAt(a, k).data();
    for (int j = 0; j < lineEnd; ++j)
      for (int c = 0; c < columnEnd; ++c) {
        const auto [oc, oj] = partner(c, j);
        std::swap(p[j * g.columns + c], p[oj * g.columns + oc]);
      }
  }
}

}  // namespace

int32_t TAcqui::ShiftImages(uint8_t foot, uint8_t direction) {
  const TMeasureSettings measure = CurrentMeasureSettings();
  if (direction <= kTowardsLastLine) {
    const TGrid g = GridOf(*this);
    if (g.Empty()) return -1;
    const auto [first, end] = edit::FootImages(*this, foot);
    for (int k = first; k < end; ++k)
      if (EdgeLoaded(*this, g, k, direction, measure.Threshold)) return -1;
    for (int k = first; k < end; ++k) ShiftImage(ImageAt(*this, k), g, direction);
  }
  BuildMaxImages();
  CalcResults(measure);
  return 1;
}

int32_t TAcqui::RotateImages(uint8_t foot, bool clockwise) {
  const TGrid g = GridOf(*this);
  // On any other grid the turned bytes would no longer match the lines and columns.
  if (g.Empty() || g.columns != g.lines || g.columns > kLargestTurnedSide) return -1;
  const auto side = static_cast<uint8_t>(g.columns);
  std::vector<uint8_t> turned(std::size_t(side) * side);
  const auto [first, end] = edit::FootImages(*this, foot);
  for (int k = first; k < end; ++k) {
    const std::span<uint8_t> image = ImageAt(*this, k);
    if (clockwise)
      RotateImageClockwise(image, turned, side, side);
    else
      RotateImageAnticlockwise(image, turned, side, side);
    std::copy(turned.begin(), turned.end(), image.begin());
  }
  BuildMaxImages();
  CalcResults(CurrentMeasureSettings());
  return 1;
}

int32_t TAcqui::TurnSequence() {
  if (!IsFlippedSequence(*this)) return -1;
  const TGrid g = GridOf(*this);
  // With an odd line count the middle line stays as it is.
  ExchangeSensors(*this, g.lines / 2, g.columns, [&g](int c, int j) {
    return std::pair{g.columns - 1 - c, g.lines - 1 - j};
  });
  BuildMaxImages();
  CalcResults(CurrentMeasureSettings());
  return 1;
}

int32_t TAcqui::MirrorSequence() {
  if (!IsFlippedSequence(*this)) return -1;
  const TGrid g = GridOf(*this);
  ExchangeSensors(*this, g.lines, g.columns / 2, [&g](int c, int j) {
    return std::pair{g.columns - 1 - c, j};
  });
  BuildMaxImages();
  CalcResults(CurrentMeasureSettings());
  return 1;
}

void TAcqui::ClearHalf(uint8_t foot) {
  constexpr uint8_t kRightFoot = 2;
  const TGrid g = GridOf(*this);
  auto [first, end] = edit::FootImages(*this, 0);
  if (TypeAcq == TAcqType::TwoFeet) {
    const int halfImages = NbImages / 2;
    if (foot == kRightFoot)
      end = std::min(end, halfImages);
    else
      first = halfImages;
  }
  const int half = g.columns / 2;
  const int firstColumn = foot == kRightFoot ? half : 0;
  for (int k = first; k < end; ++k) {
    uint8_t* const p = ImageAt(*this, k).data();
    for (int l = 0; l < g.lines; ++l) std::memset(p + l * g.columns + firstColumn, 0, half);
  }
  BuildMaxImages();
  CalcResults(CurrentMeasureSettings());
}

}  // namespace vardbox
