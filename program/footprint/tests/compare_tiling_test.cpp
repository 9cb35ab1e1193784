// The comparison frame's tiling: a grid or bands of the children from the main window's
// size.
#include "footprint/compare_tiling.h"

#include <gtest/gtest.h>

#include <vector>

namespace vard99 {
namespace {

// A main window 1024 x 768 with tabs 24 high and a tool bar 30 high: 649 pixels of
// height for the children.
constexpr CompareSpace kSpace{1024, 768, 30, 24};
// The top of the first row of tiles: 24 + 76 = 100.
constexpr int kTop = 24 + 76;

TEST(CompareTiling, TheGridTakesTheRoundedSquareRootOfTheChildren) {
  struct Case {
    const char* what;
    int count, columns, rows;
  };
  // In these cases the rounded root is the number of rows (1.41 gives 1, 1.73 gives 2), and the
  // columns are the children divided by the rows, rounded up.
  const Case cases[] = {
      {"one child fills one cell", 1, 1, 1},
      {"two stand side by side", 2, 2, 1},
      {"three form a 2 x 2 grid", 3, 2, 2},
      {"four form a 2 x 2 grid", 4, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GridShape grid = VerticalGrid(c.count);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.rows, c.rows);
  }
}

TEST(CompareTiling, GridCellsAndBandsStandWhereTheMainWindowLeavesRoom) {
  struct Case {
    const char* what;
    bool vertical;
    int count;
    std::vector<QRect> tiles;
  };
  // Each QRect is left, top, width, height. The second column starts at 8 + 457 + 8 = 473, while
  // rows follow each other without a gap. Heights are divided rounding down: 649 / 2 = 324 and 649
  // / 3 = 216, each leaving one pixel unused.
  const Case cases[] = {
      {"no child, no tile", true, 0, {}},
      {"one child", true, 1, {QRect(8, kTop, 914, 649)}},
      {"two side by side, (1024 - 110) / 2 wide",
       true,
       2,
       {QRect(8, kTop, 457, 649), QRect(473, kTop, 457, 649)}},
      {"three in a 2 x 2 grid, the fourth cell empty",
       true,
       3,
       {QRect(8, kTop, 457, 324), QRect(473, kTop, 457, 324), QRect(8, kTop + 324, 457, 324)}},
      {"four in a 2 x 2 grid",
       true,
       4,
       {QRect(8, kTop, 457, 324), QRect(473, kTop, 457, 324), QRect(8, kTop + 324, 457, 324),
        QRect(473, kTop + 324, 457, 324)}},
      {"three bands 1024 - 102 wide",
       false,
       3,
       {QRect(8, kTop, 922, 216), QRect(8, kTop + 216, 922, 216), QRect(8, kTop + 432, 922, 216)}},
      {"one band", false, 1, {QRect(8, kTop, 922, 649)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The order of the tiles counts too: left to right, then down.
    EXPECT_EQ(c.vertical ? VerticalTiles(c.count, kSpace) : HorizontalTiles(c.count, kSpace),
              c.tiles);
  }
}

}  // namespace
}  // namespace vard99
