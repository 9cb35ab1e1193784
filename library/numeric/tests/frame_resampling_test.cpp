#include "numeric/frame_resampling.h"

#include <gtest/gtest.h>

#include <vector>

namespace vardbox {
namespace {

TEST(ResampleIndices, StretchesThinsOrKeepsTheFramesRead) {
  struct Case {
    const char* name;
    int32_t framesRead, images;
    float step;
    int32_t bufferFrames;
    std::vector<int32_t> indices;
  };
  const Case cases[] = {
      // Fewer frames than images: round(i k / n), frames repeat.
      {"4 frames stretched to 6", 4, 6, 4.0f / 6, 10, {0, 1, 1, 2, 3, 3}},
      // The step reaches the first frame not read: the one after the last taken, a zero frame.
      {"2 frames stretched to 5", 2, 5, 2.0f / 5, 10, {0, 0, 1, 1, 2}},
      // Each later image takes the next frame, not round(i k / n) = 1 again.
      {"1 frame stretched to 5", 1, 5, 1.0f / 5, 10, {0, 0, 0, 1, 2}},
      // More frames than images: evenly spaced, halves to even.
      {"10 frames thinned to 4", 10, 4, 10.0f / 4, 10, {0, 2, 5, 8}},
      {"41 frames thinned to 10", 41, 10, 4.1f, 50, {0, 4, 8, 12, 16, 20, 25, 29, 33, 37}},
      // A step of 1 keeps every frame; past those read, the buffer's zero frames follow.
      {"every frame kept", 5, 5, 1.0f, 10, {0, 1, 2, 3, 4}},
      {"frames missing at the end", 3, 5, 1.0f, 10, {0, 1, 2, 3, 4}},
      // Never past the buffer's last frame.
      {"the buffer's end", 2, 5, 1.0f, 3, {0, 1, 2, 2, 2}},
      {"no frame read", 0, 3, 0.0f, 1, {0, 0, 0}},
      {"no image", 5, 0, 1.0f, 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResampleIndices(c.framesRead, c.images, c.step, c.bufferFrames), c.indices);
  }
}

}  // namespace
}  // namespace vardbox
