#include "numeric/image_interpolation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace vardbox {
namespace {

constexpr uint8_t U = 0xAA;  // what the caller left in the output: must stay

using Bytes = std::vector<uint8_t>;

TEST(Interpolate2x, DoublesTwoByTwoAndLeavesTheLastLineAndColumnAlone) {
  const Bytes src{0, 100,  //
                  0, 100};
  Bytes dst(16, U);
  ASSERT_TRUE(Interpolate2x(src, dst, 2, 2, 0));
  EXPECT_EQ(dst, (Bytes{0, 38, 75, U,  //  37.5 rounds to the even 38
                        0, 38, 75, U,  //
                        0, 38, 75, U,  //
                        U, U, U, U}));
}

TEST(Interpolate2x, ValuesAtOrBelowTheThresholdBecomeZero) {
  const Bytes src{0, 100, 0, 100};
  const struct {
    uint8_t threshold;
    Bytes line;
  } cases[] = {{37, {0, 38, 75}}, {38, {0, 0, 75}}, {74, {0, 0, 75}}, {75, {0, 0, 0}}};
  for (const auto& c : cases) {
    Bytes dst(16, U);
    ASSERT_TRUE(Interpolate2x(src, dst, 2, 2, c.threshold));
    EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 3), c.line) << int(c.threshold);
  }
}

TEST(Interpolate2x, StepsWithSinglePrecisionFactors) {
  // On line 2 the factor 5/6 held in single precision gives 83.4999..., which rounds
  // to 83; in double precision it would be 83.5 and round to 84.
  const Bytes src{1,   100,  //
                  100, 200,  //
                  2,   50};
  Bytes dst(24, U);
  ASSERT_TRUE(Interpolate2x(src, dst, 2, 3, 0));
  EXPECT_EQ(dst[2 * 4], 83);
}

// The output span sits inside a larger block whose bytes past it must stay.
struct GuardedOutput {
  explicit GuardedOutput(std::size_t n) : block(n + 8, U), size(n) {}
  std::span<uint8_t> span() { return {block.data(), size}; }
  Bytes block;
  std::size_t size;
};

TEST(Interpolate2x, OneLineImageWritesOnlyItsFirstLine) {
  const Bytes src{0, 60, 120};
  GuardedOutput out(12);
  ASSERT_TRUE(Interpolate2x(src, out.span(), 3, 1, 0));
  EXPECT_EQ(out.block, (Bytes{0, 25, 50, 75, 100, U,  //
                              U, U,  U,  U,  U,   U,  //
                              U, U,  U,  U,  U,   U, U, U}));
}

TEST(Interpolate2x, OneColumnImageWritesOnlyItsFirstColumn) {
  const Bytes src{0, 60, 120};
  GuardedOutput out(12);
  ASSERT_TRUE(Interpolate2x(src, out.span(), 1, 3, 0));
  EXPECT_EQ(out.block, (Bytes{0, U, 25, U, 50, U, 75, U, 100, U, U, U,  //
                              U, U, U,  U, U,  U, U,  U}));
}

TEST(Interpolate2x, OneSensorImageWritesNothingPastItsFirstByte) {
  const Bytes src{90};
  GuardedOutput out(4);
  ASSERT_TRUE(Interpolate2x(src, out.span(), 1, 1, 0));
  EXPECT_EQ(out.block, (Bytes{90, U, U, U, U, U, U, U, U, U, U, U}));
}

TEST(Interpolate2x, RefusesBuffersTooSmallAndWritesNothing) {
  const Bytes src{0, 100, 0, 100};
  Bytes small(15, U);
  EXPECT_FALSE(Interpolate2x(src, small, 2, 2, 0));
  EXPECT_EQ(small, Bytes(15, U));
  Bytes dst(16, U);
  EXPECT_FALSE(Interpolate2x(std::span(src).first(3), dst, 2, 2, 0));
  EXPECT_EQ(dst, Bytes(16, U));
}

TEST(Interpolate2x, EmptyImageWritesNothing) {
  Bytes dst(4, U);
  EXPECT_TRUE(Interpolate2x({}, dst, 0, 5, 0));
  EXPECT_TRUE(Interpolate2x({}, dst, 5, 0, 0));
  EXPECT_EQ(dst, Bytes(4, U));
}

// Every output byte worked out on its own from the bilinear formula, as the doubling
// always did: the doubling must give the same bytes, whatever it shares between pixels.
Bytes DoubledPixelByPixel(const Bytes& src, std::size_t c, std::size_t l, uint8_t threshold) {
  Bytes dst(4 * c * l, U);
  const float fx = static_cast<float>((c - 0.5) / (2.0 * c));
  const float fy = static_cast<float>((l - 0.5) / (2.0 * l));
  for (std::size_t r = 0; r + 1 < 2 * l; ++r) {
    for (std::size_t col = 0; col + 1 < 2 * c; ++col) {
      const double sy = r * static_cast<double>(fy), sx = col * static_cast<double>(fx);
      const std::size_t y0 = static_cast<std::size_t>(sy), x0 = static_cast<std::size_t>(sx);
      const std::size_t y1 = std::min(y0 + 1, l - 1), x1 = std::min(x0 + 1, c - 1);
      const double v = sy - y0, u = sx - x0;
      const double value = (1 - u) * (1 - v) * src[y0 * c + x0] + u * (1 - v) * src[y0 * c + x1] +
                           (1 - u) * v * src[y1 * c + x0] + u * v * src[y1 * c + x1];
      const double rounded = std::nearbyint(value);
      dst[r * 2 * c + col] = rounded <= threshold ? 0 : static_cast<uint8_t>(rounded);
    }
  }
  return dst;
}

TEST(Interpolate2x, GivesTheBytesOfThePixelByPixelFormula) {
  struct Case {
    uint16_t columns, lines;
    uint8_t threshold;
  };
  // Plate sizes, odd and one-sided grids, and images already doubled.
  const Case cases[] = {{64, 64, 5}, {48, 44, 0},   {32, 32, 30}, {1, 7, 0},  {7, 1, 3},
                        {3, 5, 255}, {128, 128, 5}, {96, 88, 12}, {13, 17, 1}};
  std::mt19937 random(24);
  for (const Case& c : cases) {
    Bytes src(std::size_t{c.columns} * c.lines);
    for (uint8_t& v : src) v = static_cast<uint8_t>(random() % 4 == 0 ? 0 : random() % 256);
    Bytes dst(4 * src.size(), U);
    ASSERT_TRUE(Interpolate2x(src, dst, c.columns, c.lines, c.threshold));
    EXPECT_EQ(dst, DoubledPixelByPixel(src, c.columns, c.lines, c.threshold))
        << c.columns << " x " << c.lines << " threshold " << int(c.threshold);
  }
}

// Pressure images are mostly empty: a few patches, some of them at or just above the
// threshold, on lines and columns that are otherwise zero.
TEST(Interpolate2x, GivesTheBytesOfThePixelByPixelFormulaOnMostlyEmptyImages) {
  struct Case {
    uint16_t columns, lines;
    uint8_t threshold;
  };
  const Case cases[] = {{64, 64, 5}, {128, 128, 5}, {256, 256, 5}, {48, 44, 0}, {33, 17, 9}};
  std::mt19937 random(50);
  for (const Case& c : cases) {
    Bytes src(std::size_t{c.columns} * c.lines, 0);
    for (int patch = 0; patch < 6; ++patch) {
      const std::size_t x = random() % c.columns, y = random() % c.lines;
      const std::size_t w = 1 + random() % 9, h = 1 + random() % 9;
      for (std::size_t i = y; i < std::min<std::size_t>(y + h, c.lines); ++i) {
        for (std::size_t j = x; j < std::min<std::size_t>(x + w, c.columns); ++j) {
          const int near = c.threshold + static_cast<int>(random() % 3);  // at, or 1-2 above
          src[i * c.columns + j] =
              static_cast<uint8_t>(patch % 2 ? std::min(near, 255) : random() % 256);
        }
      }
    }
    Bytes dst(4 * src.size(), U);
    ASSERT_TRUE(Interpolate2x(src, dst, c.columns, c.lines, c.threshold));
    EXPECT_EQ(dst, DoubledPixelByPixel(src, c.columns, c.lines, c.threshold))
        << c.columns << " x " << c.lines << " threshold " << int(c.threshold);
  }
}

}  // namespace
}  // namespace vardbox
