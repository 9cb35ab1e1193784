/*
 * Checks the turning of a grid of foot sensor values, the mapping of a turned picture's pixels
 * back to their source, and the text dump of a sensor image. Grids are stored line by line in flat
 * byte vectors. The turn tests build input and expected output from short lists of cells, then
 * compare whole grids, so a stray value anywhere fails.
 */
#include "numeric/foot_rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vardbox {
namespace {

using Bytes = std::vector<uint8_t>;

struct Cell {
  int line;
  int column;
  uint8_t value;
};

// Cells not listed stay 0. The coordinates are not checked, so each cell must lie inside the grid.
Bytes GridWith(int columns, int lines, const std::vector<Cell>& cells) {
  Bytes b(static_cast<std::size_t>(columns) * lines, 0);
  for (const Cell& c : cells) b[static_cast<std::size_t>(c.line) * columns + c.column] = c.value;
  return b;
}

// Even without a turn the last line and column are cleared, and values below the threshold become
// 0.
TEST(RotateFootValues, ZeroDegreesKeepsAllButTheLastLineAndColumn) {
  constexpr int kSide = 48;
  constexpr uint8_t kThreshold = 10;
  Bytes src(kSide * kSide);
  // As 7 and 256 share no factor, the pattern runs through all 256 byte values, on both sides of
  // the threshold.
  for (std::size_t k = 0; k < src.size(); ++k) src[k] = static_cast<uint8_t>(k * 7 % 256);
  // The pattern would give 204 here; the planted 255 shows that the largest byte value comes
  // through unchanged.
  src[20 * kSide + 20] = 255;
  // Filled with 1, which is never an expected result here, so a sensor the rotation fails to write
  // shows up.
  Bytes dst(src.size(), 1);
  ASSERT_TRUE(RotateFootValues(src, dst, kSide, kSide, 0, kThreshold));
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      const uint8_t v = src[i * kSide + j];
      const uint8_t kept = i == kSide - 1 || j == kSide - 1 || v < kThreshold ? 0 : v;
      ASSERT_EQ(dst[i * kSide + j], kept) << "line " << i << " column " << j;
    }
  }
  EXPECT_EQ(dst[20 * kSide + 20], 255) << "the peak survives";
}

// One turn: the sensors set before it and those expected after it. A sensor listed only in before
// must be lost.
struct TurnCase {
  const char* name;
  int columns;
  int lines;
  int32_t angle;
  std::vector<Cell> before;
  std::vector<Cell> after;  // every other sensor 0
};

class QuarterTurns : public ::testing::TestWithParam<TurnCase> {};

// In the first case (1, 0) lands on (0, 4), while (0, 2) would land on (2, 5), in the last column,
// so its 99 is missing from the expected cells. The threshold is 5 for all cases: a 4 disappears
// and a 5 stays.
TEST_P(QuarterTurns, SensorsLandWhereTheTurnTakesThem) {
  const TurnCase& c = GetParam();
  const Bytes src = GridWith(c.columns, c.lines, c.before);
  Bytes dst(src.size(), 1);
  ASSERT_TRUE(RotateFootValues(src, dst, c.columns, c.lines, c.angle, 5));
  EXPECT_EQ(dst, GridWith(c.columns, c.lines, c.after));
}

// On a square grid of side C a clockwise quarter turn takes (line l, column c) to
// (c, C - 1 - l), an anticlockwise one to (C - 1 - c, l), a half turn to
// (L - 1 - l, C - 1 - c); whatever lands in the last line or column is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuarterTurns,
    ::testing::Values(
        TurnCase{"ClockwiseOnASquare",
                 6,
                 6,
                 90,
                 {{1, 0, 11}, {2, 1, 22}, {4, 3, 255}, {5, 4, 54}, {0, 2, 99}},
                 {{0, 4, 11}, {1, 3, 22}, {3, 1, 255}, {4, 0, 54}}},
        TurnCase{"AnticlockwiseOnASquare",
                 6,
                 6,
                 -90,
                 {{1, 1, 11}, {2, 4, 24}, {0, 3, 255}, {3, 0, 30}},
                 {{4, 1, 11}, {1, 2, 24}, {2, 0, 255}}},
        TurnCase{"ThreeQuartersIsAnticlockwise",
                 6,
                 6,
                 270,
                 {{1, 1, 11}, {2, 4, 24}},
                 {{4, 1, 11}, {1, 2, 24}}},
        TurnCase{"HalfTurnOnFourLinesOfSix",
                 6,
                 4,
                 180,
                 {{3, 5, 35}, {1, 2, 12}, {2, 4, 24}, {0, 0, 7}},
                 {{0, 0, 35}, {2, 3, 12}, {1, 1, 24}}},
        // About the picture's centre, column 3 and line 2: (l, c) goes to (c - 1, 4 - l).
        TurnCase{"ClockwiseOnFourLinesOfSix",
                 6,
                 4,
                 90,
                 {{1, 2, 12}, {3, 3, 33}, {0, 1, 255}, {2, 2, 22}},
                 {{1, 3, 12}, {2, 1, 33}, {0, 4, 255}, {1, 2, 22}}},
        TurnCase{"ValuesBelowTheThresholdTurnAsBackground",
                 6,
                 6,
                 90,
                 {{1, 0, 4}, {2, 1, 5}},
                 {{1, 3, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Of the four cells, (3, 1) lies in the last line and (1, 5) in the last column, so just two
// remain. Swapping the two dimensions would go unnoticed on a square grid, but not on this one.
TEST(RotateFootValues, ZeroDegreesOnAGridOfFewerLinesThanColumns) {
  const Bytes src = GridWith(6, 4, {{0, 0, 10}, {2, 4, 24}, {3, 1, 31}, {1, 5, 15}});
  Bytes dst(src.size());
  ASSERT_TRUE(RotateFootValues(src, dst, 6, 4, 0, 1));
  EXPECT_EQ(dst, GridWith(6, 4, {{0, 0, 10}, {2, 4, 24}}));
}

// The 6 by 4 grid needs 24 bytes, so 20 are too few on either side. A refusal must also leave the
// destination as it was, hence the fill of 1.
TEST(RotateFootValues, RefusesSpansSmallerThanTheGrid) {
  const Bytes small(20, 9);
  Bytes dst(24, 1);
  EXPECT_FALSE(RotateFootValues(small, dst, 6, 4, 90, 1));
  Bytes shortDst(20, 1);
  EXPECT_FALSE(RotateFootValues(Bytes(24, 9), shortDst, 6, 4, 90, 1));
  EXPECT_EQ(dst, Bytes(24, 1));
  EXPECT_EQ(shortDst, Bytes(20, 1));
}

TEST(PictureRotation, ZeroDegreesShowsEveryPixelInPlace) {
  const TPictureRotation r(0, 40, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) {
      const auto p = r.Source(x, y);
      // Source yields an empty result for a pixel from outside the picture, so this must hold
      // before p is read.
      ASSERT_TRUE(p);
      ASSERT_EQ(p->X, x);
      ASSERT_EQ(p->Y, y);
    }
}

// The corners lie some 10 to 11 pixels from the centre. Turned by 45 degrees they fall close to an
// axis, where the picture ends about 8 pixels out, so they have no source; a pixel at the centre
// does.
TEST(PictureRotation, CornersOfAnEighthTurnComeFromOutside) {
  const TPictureRotation r(45, 16, 16);
  EXPECT_FALSE(r.Source(0, 0));
  EXPECT_FALSE(r.Source(15, 15));
  EXPECT_TRUE(r.Source(8, 8));
}

// Each value is followed by a comma, even the last of a line, so a line has 48 commas. The 1 is
// left blank just like a 0, and 2 is the smallest value written.
TEST(RotationDump, WritesTheFirst48LinesOf48ValuesWithBlanksBelow2) {
  Bytes image(48 * 48, 0);
  image[1] = 1;
  image[2] = 2;
  image[3] = 255;
  // Index 48 is the first value of the second line, which shows where the dump breaks its lines.
  image[48] = 7;
  const std::string text = RotationDumpText(image);
  const std::string commas44(44, ',');
  const std::string rest = std::string(48, ',') + "\r\n";
  std::string expected = ",,2,255," + commas44 + "\r\n" + "7," + std::string(47, ',') + "\r\n";
  for (int line = 2; line < 48; ++line) expected += rest;
  EXPECT_EQ(text, expected);
}

TEST(RotationDump, TakesTheFirst2304SensorsOfALargerImageAndAllOfASmallerOne) {
  Bytes large(64 * 64, 0);
  // The dump ends after 48 x 48 = 2304 values: index 2303 is the last one written and 2304 the
  // first left out.
  large[2303] = 8;
  large[2304] = 9;
  const std::string text = RotationDumpText(large);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 48);
  EXPECT_EQ(text.substr(text.size() - 4), "8,\r\n");
  EXPECT_EQ(text.find('9'), std::string::npos);

  // 1600 values fill 33 lines of 48 (1584 values) and leave 16 for a shorter line, which makes 34
  // line ends and still one comma a value.
  const std::string small = RotationDumpText(Bytes(40 * 40, 0));
  EXPECT_EQ(std::count(small.begin(), small.end(), '\n'), 34);
  EXPECT_EQ(std::count(small.begin(), small.end(), ','), 1600);
}

}  // namespace
}  // namespace vardbox
