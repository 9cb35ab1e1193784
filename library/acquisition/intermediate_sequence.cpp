/*
 * Copies a kept span of images from one acquisition into another. Both feet share one time axis,
 * from the earlier first index to the later last one, so a two-feet result has two halves of equal
 * length, left then right. All checks come before the first write to the target, and the scaling
 * runs before the maximum images are built.
 */
#include "acquisition/intermediate_sequence.h"

#include <algorithm>
#include <cstring>

#include "acquisition/acquisition.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

constexpr uint8_t kNormalisedMaximum = 255;

// Every index inside the images the source holds for it.
bool RangeFits(const TAcqui& source, const TSeqRange& r) {
  if (std::min({r.FirstLeft, r.LastLeft, r.FirstRight, r.LastRight}) < 0) return false;
  const int32_t half = source.NbImages / 2;
  if (source.TypeAcq == TAcqType::TwoFeet) return r.LastLeft < half && r.LastRight < half;
  // Of one series of images the right indexes only widen the range with blank images.
  return r.LastLeft < source.NbImages && r.LastRight <= half;
}

}  // namespace

int32_t BuildIntermediateSeq(const TAcqui& source, const TSeqRange& r, TAcqui& target) {
  const std::size_t dim = source.DimImage;
  if (dim == 0 || source.Images.size() < std::size_t{source.NbImages} * dim) return -1;
  if (!RangeFits(source, r)) return -1;
  const int32_t first = std::min(r.FirstLeft, r.FirstRight);
  const int32_t last = std::max(r.LastLeft, r.LastRight);
  // Left 2 to 5 and right 4 to 9 give first 2, last 9 and a span of 8, so 16 images for two feet.
  const int32_t span = last - first + 1;
  if (span < 1) return -1;

  const bool twoFeet = source.TypeAcq == TAcqType::TwoFeet;
  const int32_t count = twoFeet ? 2 * span : span;
  target.TypeAcq = source.TypeAcq;
  target.DimImage = source.DimImage;
  target.Frequence = source.Frequence;
  target.Poids = source.Poids;
  target.Plate = source.Plate;
  target.NbImages = static_cast<uint16_t>(count);
  target.VP = 0;
  // The maximum images get room after the recorded ones and are not counted in NbImages.
  target.Images.assign((std::size_t(count) + (twoFeet ? 2 : 1)) * dim, 0);

  // Blank images stay where a foot's range does not reach.
  auto copy = [&](int32_t from, int32_t to) {
    std::memcpy(target.Images.data() + std::size_t(to) * dim,
                source.Images.data() + std::size_t(from) * dim, dim);
  };
  for (int32_t j = std::max(first, r.FirstLeft); j <= r.LastLeft; ++j) copy(j, j - first);
  if (twoFeet) {
    const int32_t half = source.NbImages / 2;
    // Right images start at half in the source but at span in the target.
    for (int32_t i = std::max(first, r.FirstRight); i <= r.LastRight; ++i)
      copy(i + half, span + i - first);
  }
  target.Normalize(kNormalisedMaximum);
  target.BuildMaxImages();
  return count;
}

}  // namespace vardbox
