/*
 * Builds the list of source frames for a recording in one pass, remembering the last frame taken
 * so that it can carry on one by one once the read frames run out.
 */
#include "numeric/frame_resampling.h"

#include <algorithm>
#include <cmath>

namespace vardbox {

std::vector<int32_t> ResampleIndices(int32_t framesRead, int32_t images, float step,
                                     int32_t bufferFrames) {
  std::vector<int32_t> indices;
  indices.reserve(static_cast<std::size_t>(std::max(images, 0)));
  const int32_t lastFrame = std::max(bufferFrames - 1, 0);
  int32_t taken = -1;
  for (int32_t i = 0; i < images; ++i) {
    const auto j = static_cast<int32_t>(std::nearbyint(static_cast<double>(i) * step));
    // With 5 frames read, a step of 2 and a buffer of 7, the images take frames 0, 2, 4, 5, 6 and
    // then repeat 6.
    taken = std::min(j < framesRead ? j : taken + 1, lastFrame);
    indices.push_back(taken);
  }
  return indices;
}

}  // namespace vardbox
