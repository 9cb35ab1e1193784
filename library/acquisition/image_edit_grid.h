// What the image edits share: the sensor grid of the acquisition's images and the
// images that a foot argument selects.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "acquisition/acquisition.h"

namespace vardbox::edit {

// Directions of ShiftImages.
namespace directions {
constexpr uint8_t kTowardsFirstColumn = 0;
constexpr uint8_t kTowardsFirstLine = 1;
constexpr uint8_t kTowardsLastColumn = 2;
constexpr uint8_t kTowardsLastLine = 3;
}  // namespace directions

// Columns and lines of one image; the lines are those its DimImage bytes hold.
struct TGrid {
  int columns = 0;
  int lines = 0;
  bool Empty() const { return columns <= 0 || lines <= 0; }
};

inline TGrid GridOf(const TAcqui& a) {
  const int columns = a.Plate.NbCapX;
  if (columns == 0) return {};
  return {columns, std::min<int>(a.Plate.NbCapY, a.DimImage / columns)};
}

// Images [first, end) of the stream.
struct TImageRange {
  int first = 0;
  int end = 0;
};

// Foot 0 every recorded image, 1 the first half, 2 the second half, another image 0.
inline TImageRange FootImages(const TAcqui& a, uint8_t foot) {
  const int half = a.NbImages / 2;
  TImageRange r;
  switch (foot) {
    case 0:
      r = {0, a.NbImages};
      break;
    case 1:
      r = {0, half};
      break;
    case 2:
      r = {half, a.NbImages};
      break;
    default:
      r = {0, 1};
  }
  const int held = a.DimImage == 0 ? 0 : static_cast<int>(a.Images.size() / a.DimImage);
  r.end = std::min(r.end, held);
  return r;
}

// Image k of the stream, to be changed in place (the caller keeps k inside it).
inline std::span<uint8_t> ImageAt(TAcqui& a, int k) {
  return std::span<uint8_t>(a.Images).subspan(std::size_t(k) * a.DimImage, a.DimImage);
}

}  // namespace vardbox::edit
