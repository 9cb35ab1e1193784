// The grid of values a pressure picture draws: the image itself, or the image
// doubled once, twice or three times for the interpolation factor of the display.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vardbox {

struct TDisplayGrid {
  std::vector<uint8_t> values;  // columns x lines, line after line
  int columns = 0;
  int lines = 0;
  int doublings = 0;
};

// Doublings for an interpolation factor: one above 1, two above 3, three at 8.
int DoublingsFor(uint8_t interpolation);

// `image` as a grid of columns x lines (bytes it lacks read as 0), doubled `doublings`
// times by Interpolate2x at `threshold`. Each new buffer starts zeroed: the doubling
// leaves its last line and column alone, and they must not show stale memory.
TDisplayGrid DisplayGrid(std::span<const uint8_t> image, int columns, int lines, int doublings,
                         uint8_t threshold);

}  // namespace vardbox
