/*
 * Brings an image to a full grid, short input padded with zeros and surplus bytes dropped, then
 * doubles it as often as asked.
 */
#include "drawing/display_grid.h"

#include <algorithm>
#include <cstddef>

#include "numeric/image_interpolation.h"

namespace vardbox {

int DoublingsFor(uint8_t interpolation) {
  if (interpolation == 8) return 3;
  // Factors 4 to 7 and those above 8 give two doublings.
  if (interpolation > 3) return 2;
  if (interpolation > 1) return 1;
  return 0;
}

TDisplayGrid DisplayGrid(std::span<const uint8_t> image, int columns, int lines, int doublings,
                         uint8_t threshold) {
  TDisplayGrid grid;
  if (columns <= 0 || lines <= 0) return grid;
  grid.columns = columns;
  grid.lines = lines;
  grid.values.assign(std::size_t(columns) * lines, 0);
  std::copy_n(image.begin(), std::min(image.size(), grid.values.size()), grid.values.begin());
  for (int k = 0; k < doublings; ++k) {
    std::vector<uint8_t> doubled(grid.values.size() * 4, 0);
    if (!Interpolate2x(grid.values, doubled, static_cast<uint16_t>(grid.columns),
                       static_cast<uint16_t>(grid.lines), threshold)) {
      // Keeps the last grid that worked; its sizes still match its values, and `doublings` tells
      // the caller how many steps were reached.
      break;
    }
    grid.values = std::move(doubled);
    grid.columns *= 2;
    grid.lines *= 2;
    grid.doublings = k + 1;
  }
  return grid;
}

}  // namespace vardbox
