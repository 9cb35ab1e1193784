#include "footprint/compare_tiling.h"

#include <cmath>

namespace vard99 {

namespace {

// Children stand this far from the left edge and from each other.
constexpr int kMargin = 8;
// Below the page control's tabs and the comparison tool bar.
constexpr int kTopBelowTabs = 76;
// What the frame's borders, caption and menu take of the main window's height.
constexpr int kHeightTaken = 65;
// Room kept at the right of the grid and of the bands.
constexpr int kGridWidthTaken = 110;
constexpr int kBandWidthTaken = 102;

int Rounded(double value) {
  return static_cast<int>(std::nearbyint(value));
}

int FreeHeight(const CompareSpace& space) {
  return space.mainHeight - space.toolBarHeight - kHeightTaken - space.tabHeight;
}

}  // namespace

GridShape VerticalGrid(int count) {
  if (count < 3) return {count, 1};
  const int side = Rounded(std::sqrt(static_cast<double>(count)));
  return {side, side * side < count ? side + 1 : side};
}

std::vector<QRect> VerticalTiles(int count, const CompareSpace& space) {
  std::vector<QRect> tiles;
  if (count <= 0) return tiles;
  const GridShape grid = VerticalGrid(count);
  const int w = Rounded(double(space.mainWidth - kGridWidthTaken) / grid.columns);
  const int h = Rounded(double(FreeHeight(space)) / grid.rows);
  int x = kMargin, y = space.tabHeight + kTopBelowTabs, inRow = 0;
  for (int k = 0; k < count; ++k) {
    tiles.emplace_back(x, y, w, h);
    x += w + kMargin;
    if (++inRow == grid.columns) {
      inRow = 0;
      x = kMargin;
      y += h;
    }
  }
  return tiles;
}

std::vector<QRect> HorizontalTiles(int count, const CompareSpace& space) {
  std::vector<QRect> tiles;
  if (count <= 0) return tiles;
  const int h = Rounded(double(FreeHeight(space)) / count);
  for (int k = 0; k < count; ++k)
    tiles.emplace_back(kMargin, space.tabHeight + kTopBelowTabs + k * h,
                       space.mainWidth - kBandWidthTaken, h);
  return tiles;
}

}  // namespace vard99
