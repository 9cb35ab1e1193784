#include "numeric/image_interpolation.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace vardbox
