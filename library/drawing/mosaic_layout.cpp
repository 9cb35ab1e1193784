/*
 * Divides an area into equal cells for a run of images. MosaicGrid fixes the columns and rows
 * first, then MosaicCell turns an index into a rectangle, filling each row from left to right.
 */
#include "drawing/mosaic_layout.h"

#include <cmath>

#include "drawing/stabilogram_geometry.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

// The smallest integer at or above the square root of n.
int32_t CeilSqrt(int32_t n) {
  if (n <= 0) return 0;
  int32_t r = static_cast<int32_t>(std::sqrt(static_cast<double>(n)));
  while (r * r < n) ++r;
  while (r > 0 && (r - 1) * (r - 1) >= n) --r;
  return r;
}

}  // namespace

TMosaicGrid MosaicGrid(TAcqType typeAcq, int32_t first, int32_t last) {
  TMosaicGrid grid;
  if (typeAcq == TAcqType::Walkway) {
    // Images 0 to 9 give CeilSqrt(28) = 6 rows and 2 columns, so 12 cells for 10 images.
    grid.rows = CeilSqrt(3 * (last - first) + 1);
    // Two or three images would give no column at all.
    grid.columns = grid.rows / 3;
  } else {
    grid.columns = grid.rows = CeilSqrt(last - first + 1);
  }
  if (grid.columns < 1) grid.columns = 1;
  if (grid.rows < 1) grid.rows = 1;
  return grid;
}

TRect MosaicCell(const TRect& area, const TMosaicGrid& grid, int32_t index) {
  const double cw = static_cast<double>(area.Width()) / grid.columns;
  const double ch = static_cast<double>(area.Height()) / grid.rows;
  const int32_t i = index % grid.columns, j = index / grid.columns;
  TRect cell;
  // Three columns over 100 pixels start at 0, 33 and 67, each 33 wide, so a pixel can stay
  // uncovered between cells.
  cell.Left = area.Left + Nearest(i * cw);
  cell.Top = area.Top + Nearest(j * ch);
  cell.Right = cell.Left + Nearest(cw);
  cell.Bottom = cell.Top + Nearest(ch);
  return cell;
}

}  // namespace vardbox
