// The grid of a mosaic and the place of its cells.
#include "drawing/mosaic_layout.h"

#include <gtest/gtest.h>

namespace vardbox {
namespace {

// Both first and last are counted, so 3..11 is nine images. Five no longer fit in 2 x 2 and take 3
// x 3. Type 5 is the walkway: four images stay in one column, ten take 2 x 6.
TEST(MosaicLayout, GridHoldsTheImagesInTheSmallestSquareOrAWalkwayColumn) {
  const struct {
    const char* name;
    uint8_t type;
    int32_t first, last;
    int32_t columns, rows;
  } cases[] = {
      {"two images", 1, 1, 2, 2, 2},     {"four images", 2, 1, 4, 2, 2},
      {"five images", 2, 1, 5, 3, 3},    {"nine images", 2, 3, 11, 3, 3},
      {"ten images", 4, 1, 10, 4, 4},    {"walkway 1..10", 5, 1, 10, 2, 6},
      {"walkway of two", 5, 1, 2, 1, 2}, {"walkway 1..4", 5, 1, 4, 1, 4},
  };
  for (const auto& c : cases) {
    const TMosaicGrid grid = MosaicGrid(AcqTypeOf(c.type), c.first, c.last);
    EXPECT_EQ(grid.columns, c.columns) << c.name;
    EXPECT_EQ(grid.rows, c.rows) << c.name;
  }
}

TEST(MosaicLayout, CellsGoRowAfterRowFromTheRoundedMultiples) {
  const TRect area{10, 20, 110, 120};  // 100 x 100
  const TMosaicGrid grid{3, 3};
  const TRect first = MosaicCell(area, grid, 0);
  EXPECT_EQ(first.Left, 10);
  EXPECT_EQ(first.Top, 20);
  EXPECT_EQ(first.Right, 43);
  EXPECT_EQ(first.Bottom, 53);
  const TRect fifth = MosaicCell(area, grid, 4);  // column 1, row 1
  EXPECT_EQ(fifth.Left, 10 + 33);
  EXPECT_EQ(fifth.Top, 20 + 33);
  // Thirds of 100 are 33.33 and 66.67, so the inner edges round to 33 and 67. This cell starts at
  // 77 and, being 33 wide, ends exactly on the area's right edge, 110.
  const TRect last = MosaicCell(area, grid, 8);
  EXPECT_EQ(last.Left, 10 + 67);
  EXPECT_EQ(last.Top, 20 + 67);
  EXPECT_EQ(last.Width(), 33);
}

}  // namespace
}  // namespace vardbox
