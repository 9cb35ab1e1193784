/*
 * Checks helpers that work on byte images: clearing low bytes, deciding whether enough sensors are
 * loaded, finding the largest byte, and merging several images into one by average or maximum. The
 * merging tests lay the images one after another in a single source, and each output byte comes
 * from the same position of every image. Outputs start at 0xAA, so a write by a refused call would
 * show.
 */
#include "numeric/image_buffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vardbox {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ZeroBelow, ClearsBytesBelowTheThresholdAndKeepsThoseEqualToIt) {
  Bytes buf{10, 19, 20, 21, 255, 0};
  ZeroBelow(buf, 20);
  EXPECT_EQ(buf, (Bytes{0, 0, 20, 21, 255, 0}));
}

// Byte 0 is never counted, so {50, 0, 0, 0} fails for a count of 1. The comparison is strict: a
// byte of 10 is not loaded at threshold 10. A count of 0 is met even by an empty buffer.
TEST(HasLoadedSensors, CountsBytesAboveTheThresholdFromTheSecondByteOn) {
  const struct {
    std::string name;
    Bytes buf;
    int count;
    bool loaded;
  } cases[] = {
      {"only the first byte loaded", {50, 0, 0, 0}, 1, false},
      {"the last byte loaded", {0, 0, 0, 50}, 1, true},
      {"the second byte loaded", {0, 50, 0, 0}, 1, true},
      {"a byte equal to the threshold", {0, 10, 10, 10}, 1, false},
      {"fewer loaded bytes than asked", {0, 50, 0, 50}, 3, false},
      {"as many loaded bytes as asked", {0, 50, 0, 50}, 2, true},
      {"a count of 0", {}, 0, true},
      {"an empty buffer", {}, 1, false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasLoadedSensors(c.buf, 10, c.count), c.loaded) << c.name;
}

// An empty buffer gives value 0 at index 0, the same result as an all-zero one, so a caller that
// must tell them apart has to check the size itself.
TEST(FindMaxByte, TakesTheFirstOfEqualMaxima) {
  const struct {
    std::string name;
    Bytes buf;
    uint8_t max;
    int index;
  } cases[] = {
      {"equal maxima", {3, 9, 9}, 9, 1},
      {"maximum last", {1, 2, 255}, 255, 2},
      {"all zero", {0, 0, 0}, 0, 0},
      {"empty", {}, 0, 0},
  };
  for (const auto& c : cases) {
    const TMaxByte found = FindMaxByte(c.buf);
    EXPECT_EQ(found.value, c.max) << c.name;
    EXPECT_EQ(found.index, c.index) << c.name;
  }
}

TEST(AverageImages, TruncatesTheAverageOfEachPosition) {
  const Bytes src{1, 2, 3,  //
                  2, 3, 5};
  Bytes dst(3, 0xAA);
  ASSERT_TRUE(AverageImages(src, dst, 3, 2));
  // The sums 3, 5 and 8 over two images give 1.5, 2.5 and 4, cut to 1, 2 and 4; rounding halves up
  // would give 2 and 3 for the first two.
  EXPECT_EQ(dst, (Bytes{1, 2, 4}));
}

TEST(AverageImages, SumsManyFullImagesWithoutOverflow) {
  // Each position sums to 300 * 255 = 76500, more than 16 bits can hold.
  const Bytes src(2 * 300, 255);
  Bytes dst(2);
  ASSERT_TRUE(AverageImages(src, dst, 2, 300));
  EXPECT_EQ(dst, (Bytes{255, 255}));
}

TEST(AverageImages, RefusesNoImageOrBuffersTooSmallAndWritesNothing) {
  const Bytes src{1, 2, 3, 4, 5, 6};
  Bytes dst(3, 0xAA);
  EXPECT_FALSE(AverageImages(src, dst, 3, 0));
  // Three images of 3 bytes need 9 source bytes and only 6 are there.
  EXPECT_FALSE(AverageImages(src, dst, 3, 3));
  EXPECT_FALSE(AverageImages(src, std::span(dst).first(2), 3, 2));
  EXPECT_EQ(dst, Bytes(3, 0xAA));
}

TEST(MaxImages, KeepsTheLargestByteOfEachPosition) {
  const Bytes src{1, 9, 3,  //
                  4, 2, 3,  //
                  0, 0, 7};
  Bytes dst(3, 0xAA);
  ASSERT_TRUE(MaxImages(src, dst, 3, 3));
  EXPECT_EQ(dst, (Bytes{4, 9, 7}));
}

TEST(MaxImages, RefusesBuffersTooSmallAndWritesNothing) {
  const Bytes src{1, 2, 3, 4, 5};
  Bytes dst(3, 0xAA);
  EXPECT_FALSE(MaxImages(src, dst, 3, 2));
  EXPECT_FALSE(MaxImages(src, std::span(dst).first(2), 3, 1));
  EXPECT_EQ(dst, Bytes(3, 0xAA));
}

}  // namespace
}  // namespace vardbox
