/*
 * Checks the quarter turns of byte images stored line by line. The calls take the source's lines,
 * then its columns, and the output has the two swapped. A successful call returns the part of the
 * source after the image, which can be passed straight to the next call; a refused one returns a
 * result that tests false.
 */
#include "numeric/image_rotation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

namespace vardbox {
namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kTwoByThree{1, 2, 3,  //
                        4, 5, 6};

TEST(RotateImage, ClockwiseTurnsTheFirstLineIntoTheLastColumn) {
  Bytes dst(6);
  ASSERT_TRUE(RotateImageClockwise(kTwoByThree, dst, 2, 3));
  EXPECT_EQ(dst, (Bytes{4, 1,  //
                        5, 2,  //
                        6, 3}));
}

TEST(RotateImage, AnticlockwiseTurnsTheFirstLineIntoTheFirstColumnUpwards) {
  Bytes dst(6);
  ASSERT_TRUE(RotateImageAnticlockwise(kTwoByThree, dst, 2, 3));
  EXPECT_EQ(dst, (Bytes{3, 6,  //
                        2, 5,  //
                        1, 4}));
}

TEST(RotateImage, ClockwiseThenAnticlockwiseGivesTheImageBack) {
  Bytes src(5 * 7);
  // The values 1 to 35 are all different, so any byte that ends up in the wrong place shows.
  std::iota(src.begin(), src.end(), uint8_t{1});
  Bytes turned(src.size()), back(src.size());
  ASSERT_TRUE(RotateImageClockwise(src, turned, 5, 7));
  // The turned image has 7 lines of 5 columns, so the way back takes the sizes swapped.
  ASSERT_TRUE(RotateImageAnticlockwise(turned, back, 7, 5));
  EXPECT_EQ(back, src);
}

TEST(RotateImage, ReturnsWhatFollowsTheImageSoImagesRotateInARow) {
  const Bytes two{1, 2, 3, 4, 5, 6, 7, 8};  // two 2 x 2 images
  Bytes first(4), second(4);
  const auto rest = RotateImageClockwise(two, first, 2, 2);
  ASSERT_TRUE(rest);
  // The remainder must be a view into the source itself, not a copy, hence the comparison of
  // addresses.
  EXPECT_EQ(rest->data(), two.data() + 4);
  EXPECT_EQ(rest->size(), 4u);
  const auto end = RotateImageAnticlockwise(*rest, second, 2, 2);
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->empty());
  EXPECT_EQ(first, (Bytes{3, 1, 4, 2}));
  EXPECT_EQ(second, (Bytes{6, 8, 5, 7}));
}

TEST(RotateImage, RefusesBuffersTooSmallAndWritesNothing) {
  Bytes dst(6, 0xAA);
  EXPECT_FALSE(RotateImageClockwise(std::span(kTwoByThree).first(5), dst, 2, 3));
  EXPECT_FALSE(RotateImageAnticlockwise(kTwoByThree, std::span(dst).first(5), 2, 3));
  EXPECT_EQ(dst, Bytes(6, 0xAA));
}

}  // namespace
}  // namespace vardbox
