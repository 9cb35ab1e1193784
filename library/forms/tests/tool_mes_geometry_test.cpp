// The tools' geometry on a grid whose cells are not whole pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "forms/tool_mes_geometry.h"

namespace vardbox {
namespace {

// 300 x 200 pixels over 48 x 32 sensors: cells of 6.25 pixels.
const TToolGrid kGrid{20, 10, 300, 200, 48, 32};

TEST(ToolGeometry, SnappingAndCellsCountFromTheWindowsOrigin) {
  const struct {
    TToolPoint in;
    TToolPoint snapped;
    int32_t column, line;
  } cases[] = {
      {{0, 0}, {0, 0}, 1, 1},
      {{3, 3}, {0, 0}, 1, 1},        // 0.48 cells: back to the corner
      {{4, 4}, {6, 6}, 2, 2},        // 0.64 cells: 6.25 pixels, rounded
      {{9, 9}, {6, 6}, 2, 2},
      {{10, 10}, {12, 12}, 3, 3},    // 1.6 cells; 12.5 rounds to the even 12
      {{300, 200}, {300, 200}, 49, 33},
  };
  for (const auto& c : cases) {
    const TToolPoint s = AlignOnSensor(kGrid, c.in);
    EXPECT_EQ(s.X, c.snapped.X) << c.in.X;
    EXPECT_EQ(s.Y, c.snapped.Y) << c.in.Y;
    EXPECT_EQ(PixToColumn(kGrid, s.X), c.column) << c.in.X;
    EXPECT_EQ(PixToLine(kGrid, s.Y), c.line) << c.in.Y;
  }
  const TZoneCells z = ZoneCells(kGrid, {50, 25}, {25, 50});
  EXPECT_EQ(z.FirstColumn, 5);
  EXPECT_EQ(z.FirstLine, 5);
  EXPECT_EQ(z.ColumnCount, 4);
  EXPECT_EQ(z.LineCount, 4);
}

TEST(ToolGeometry, PositionsAreSensorUnitsFromThePicturesCorner) {
  EXPECT_DOUBLE_EQ(PixToMMx(kGrid, 20), 0);
  EXPECT_DOUBLE_EQ(PixToMMx(kGrid, 170), 24);
  EXPECT_DOUBLE_EQ(PixToMMy(kGrid, 110), 16);
  EXPECT_FALSE((TToolGrid{0, 0, 0, 200, 48, 32}.CanPlace()));
  EXPECT_FALSE((TToolGrid{0, 0, 300, 200, 0, 0}.CanPlace()));
}

TEST(ToolGeometry, AnglesFromZeroTo180) {
  const struct {
    TToolPoint a, vertex, b;
    double degrees;
  } cases[] = {
      {{10, 0}, {0, 0}, {0, 10}, 90},
      {{10, 0}, {0, 0}, {-10, 0}, 180},
      {{10, 0}, {0, 0}, {30, 0}, 0},
      {{10, 0}, {0, 0}, {10, 10}, 45},
      {{10, 0}, {0, 0}, {-10, 10}, 135},
      {{3, 7}, {0, 0}, {-6, -14}, 180},  // collinear, the cosine rounded past -1
  };
  for (const auto& c : cases) {
    const auto angle = ToolAngle(c.a, c.vertex, c.b);
    ASSERT_TRUE(angle);
    EXPECT_NEAR(*angle, c.degrees, 1e-5) << c.degrees;  // far inside the 0.1 shown
    EXPECT_FALSE(std::signbit(*angle));
  }
  EXPECT_FALSE(ToolAngle({0, 0}, {0, 0}, {5, 5})) << "a side of no length";
}

TEST(ToolGeometry, LengthAndSurfaceInTheUnitsFactors) {
  // Both axes at the column pitch.
  EXPECT_DOUBLE_EQ(ToolLength(0, 0, 0, 10, 5, 1), 5.0);
  EXPECT_NEAR(ToolLength(0, 0, 10, 0, 5, 0.03937), 0.19685, 1e-12);
  EXPECT_NEAR(ToolSurface(0, 0, 10, 6, 5, 5, 1), 11.780972, 1e-6);
  EXPECT_NEAR(ToolSurface(10, 6, 0, 0, 5, 5, 0.155), 11.780972 * 0.155, 1e-6);
}

}  // namespace
}  // namespace vardbox
