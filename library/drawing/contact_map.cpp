// The contact-duration map: for every sensor, how many images of the recording load
// it, alone (style 1) or weighted by its value in the maximum image (style 2).
#include <algorithm>
#include <cstddef>
#include <vector>

#include "acquisition/acquisition.h"
#include "drawing/cell_drawing.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

constexpr uint8_t kWeightedStyle = 2;

// Counts above 255 are brought down to bytes by this factor, held in single precision
// as the stored maps always were (so a largest count of 256 becomes 254).
float ScaleFor(int64_t largest) {
  return largest > 255 ? static_cast<float>(largest * (1.0 / 255)) : 1.0f;
}

// map[k] := trunc(values[k] / s) for the first `count` entries; the largest byte written.
int32_t ScaleInto(TStream& map, const std::vector<int64_t>& values, std::size_t count,
                  int64_t largest) {
  const double s = ScaleFor(largest);
  int32_t written = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const auto b = static_cast<uint8_t>(std::min(values[k] / s, 255.0));
    map[k] = b;
    written = std::max<int32_t>(written, b);
  }
  return written;
}

}  // namespace

int32_t TAcqui::BuildContactMap(uint8_t style, uint8_t threshold) {
  if (TypeAcq == TAcqType::Static) return 0;
  const bool twoFeet = TypeAcq == TAcqType::TwoFeet;
  const std::size_t size = DimImage;
  ContactMap.assign(twoFeet ? 2 * size : size, 0);
  const int n = twoFeet ? NbImages / 2 : NbImages;

  std::vector<int64_t> counts(size, 0);
  int64_t largest = 0;
  for (int i = 0; i < n; ++i) {
    const auto image = Image(i);
    for (std::size_t k = 0; k < image.size(); ++k) {
      if (image[k] >= threshold) largest = std::max(largest, ++counts[k]);
    }
  }
  int32_t result = ScaleInto(ContactMap, counts, size, largest);

  if (twoFeet) {
    // The right step counts straight into its bytes; a step longer than 255 images
    // stays at 255 rather than starting again from 0.
    for (int i = n; i < NbImages; ++i) {
      const auto image = Image(i);
      for (std::size_t k = 0; k < image.size(); ++k) {
        if (image[k] < threshold) continue;
        uint8_t& b = ContactMap[size + k];
        if (b < 255) ++b;
        result = std::max<int32_t>(result, b);
      }
    }
  }

  if (style == kWeightedStyle) {
    std::vector<int64_t> weighted(ContactMap.size(), 0);
    largest = 0;
    for (int foot = 0; foot < (twoFeet ? 2 : 1); ++foot) {
      const auto maxImage = Image(NbImages + foot);
      for (std::size_t k = 0; k < maxImage.size(); ++k) {
        const uint8_t m = maxImage[k];
        if (m < threshold) continue;
        int64_t& w = weighted[foot * size + k];
        w = int64_t{ContactMap[foot * size + k]} * m;
        largest = std::max(largest, w);
      }
    }
    result = ScaleInto(ContactMap, weighted, ContactMap.size(), largest);
  }
  return result;
}

}  // namespace vardbox
