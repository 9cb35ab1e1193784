// The 21-tap posture filters: the tap sets, the delay and the first 21 frames.
#include "numeric/posture_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace vardbox {
namespace {

// Frames of one (x, y) pair, or of four pairs with the used pair last, as bytes.
std::vector<uint8_t> Frames(const std::vector<float>& x, const std::vector<float>& y,
                            int pairs = 1) {
  // Singles outside the used pair hold -7, so a filter that touches them is noticed. With four
  // pairs a frame has eight singles, and the used x and y are numbers 6 and 7.
  std::vector<float> singles(x.size() * 2 * pairs, -7.0f);
  for (std::size_t i = 0; i < x.size(); ++i) {
    singles[(i + 1) * 2 * pairs - 2] = x[i];
    singles[(i + 1) * 2 * pairs - 1] = y[i];
  }
  std::vector<uint8_t> bytes(singles.size() * sizeof(float));
  // Copying the bytes avoids reading a byte buffer through a float pointer, which the language's
  // aliasing rules do not allow.
  std::memcpy(bytes.data(), singles.data(), bytes.size());
  return bytes;
}

std::vector<float> Singles(const std::vector<uint8_t>& bytes) {
  std::vector<float> v(bytes.size() / sizeof(float));
  std::memcpy(v.data(), bytes.data(), bytes.size());
  return v;
}

TEST(PostureFilter, EachKindHasATapSetForTheFourFrequenciesOnly) {
  for (const int32_t kind : {kFilterLowPass, kFilterHighPass}) {
    for (const int32_t hz : {5, 10, 20, 40}) {
      const TFilterTaps* taps = FilterTapsFor(kind, hz);
      ASSERT_NE(taps, nullptr) << kind << " " << hz;
      // Equal taps at both ends mean that the order in which the taps meet the frames does not
      // change the sum.
      for (int k = 0; k < kFilterTaps; ++k)
        EXPECT_EQ((*taps)[k], (*taps)[kFilterTaps - 1 - k]) << "symmetric at " << k;
    }
    // A frequency between two known ones, such as 15, gets no tap set; the nearest one is not
    // taken instead.
    for (const int32_t hz : {0, 4, 15, 50}) EXPECT_EQ(FilterTapsFor(kind, hz), nullptr) << hz;
  }
  EXPECT_EQ(FilterTapsFor(kFilterNone, 10), nullptr);
  EXPECT_EQ((*FilterTapsFor(kFilterLowPass, 10))[10], 0.1867846054);
  EXPECT_EQ((*FilterTapsFor(kFilterHighPass, 40))[0], -0.4159614318);
  EXPECT_EQ((*FilterTapsFor(kFilterHighPass, 40))[20], -0.4159614318);
}

TEST(PostureFilter, AnImpulseComesOutAsTheTapsDelayedBy21Frames) {
  std::vector<float> x(60, 0.0f), y(60, 0.0f);
  x[5] = 1.0f;
  y[5] = 2.0f;
  std::vector<uint8_t> frames = Frames(x, y);
  // The 8 is the size of a frame in bytes, two floats, and the 0 is the byte offset of the used
  // pair within it.
  ASSERT_TRUE(ApplyPostureFilter(frames, 8, 0, kFilterLowPass, 20));
  const std::vector<float> out = Singles(frames);
  const TFilterTaps& taps = *FilterTapsFor(kFilterLowPass, 20);
  EXPECT_EQ(out[2 * 5], 1.0f) << "the first 21 frames pass through the low-pass filter";
  for (int n = 21; n < 60; ++n) {
    // out(n) sums taps[k] * in(n - 21 + k), so it uses the 21 frames before n and not frame n
    // itself. At n = 21 the impulse meets tap 5, at n = 26 tap 0, and from n = 27 on the output is
    // zero.
    const int k = 5 + kFilterTaps - n;  // in(5) reaches out(n) through tap k
    const double expected = k >= 0 && k < kFilterTaps ? taps[k] : 0.0;
    EXPECT_EQ(out[2 * n], static_cast<float>(expected)) << n;
    EXPECT_EQ(out[2 * n + 1], static_cast<float>(2 * static_cast<long double>(expected))) << n;
  }
}

// The filter writes over its own input, yet frame 22 needs the original frame 21. Every frame from
// 21 on must give the same sum, which fails if filtered values are read back.
TEST(PostureFilter, AConstantComesOutTimesTheTapSum) {
  const float c = 37.25f;
  for (const int32_t kind : {kFilterLowPass, kFilterHighPass}) {
    std::vector<uint8_t> frames = Frames(std::vector<float>(40, c), std::vector<float>(40, -c));
    ASSERT_TRUE(ApplyPostureFilter(frames, 8, 0, kind, 10));
    const TFilterTaps& taps = *FilterTapsFor(kind, 10);
    long double sum = 0;
    // The results are compared without tolerance, so the products are added in long double and in
    // tap order, and rounded to single precision once at the end.
    for (const double t : taps) sum += static_cast<long double>(t) * c;
    const std::vector<float> out = Singles(frames);
    for (int n = 0; n < 40; ++n) {
      const float expected =
          n >= kFilterTaps ? static_cast<float>(sum) : (kind == kFilterLowPass ? c : 0.0f);
      EXPECT_EQ(out[2 * n], expected) << kind << " frame " << n;
      // Negating the input negates the sum exactly. In the zeroed frames the expected value is
      // -0.0, which compares equal to 0.0.
      EXPECT_EQ(out[2 * n + 1], -expected) << kind << " frame " << n;
    }
  }
}

TEST(PostureFilter, TheHighPassFilterZeroesTheFirst21Frames) {
  std::vector<float> x(30), y(30);
  std::iota(x.begin(), x.end(), 1.0f);
  std::iota(y.begin(), y.end(), 100.0f);
  std::vector<uint8_t> frames = Frames(x, y);
  ASSERT_TRUE(ApplyPostureFilter(frames, 8, 0, kFilterHighPass, 5));
  const std::vector<float> out = Singles(frames);
  for (int n = 0; n < kFilterTaps; ++n) {
    EXPECT_EQ(out[2 * n], 0.0f) << n;
    EXPECT_EQ(out[2 * n + 1], 0.0f) << n;
  }
  // Frame 21 is built from frames 0 to 20, the very ones that come out as zero, so their original
  // values must still be at hand when it is computed.
  EXPECT_NE(out[2 * 21], 0.0f);
}

TEST(PostureFilter, OnlyTheUsedPairOfACoupledFrameChanges) {
  std::vector<uint8_t> frames =
      Frames(std::vector<float>(25, 3.0f), std::vector<float>(25, 4.0f), 4);
  // A coupled frame is four pairs of 8 bytes, 32 in all, and the used pair starts at byte 24.
  ASSERT_TRUE(ApplyPostureFilter(frames, 32, 24, kFilterHighPass, 40));
  const std::vector<float> out = Singles(frames);
  for (int n = 0; n < 25; ++n) {
    for (int s = 0; s < 6; ++s) EXPECT_EQ(out[8 * n + s], -7.0f) << n << " " << s;
  }
  EXPECT_EQ(out[8 * 0 + 6], 0.0f);
  EXPECT_NE(out[8 * 24 + 6], 0.0f);
}

TEST(PostureFilter, WithoutATapSetNothingChanges) {
  const std::vector<uint8_t> before =
      Frames(std::vector<float>(30, 1.5f), std::vector<float>(30, 2.5f));
  // The first element names its type so that the other braces convert to the same pair. A kind of
  // 3 matches no filter and is refused like a missing frequency.
  for (const auto& [kind, hz] :
       {std::pair{kFilterLowPass, 25}, {kFilterHighPass, 0}, {kFilterNone, 10}, {3, 10}}) {
    std::vector<uint8_t> frames = before;
    EXPECT_FALSE(ApplyPostureFilter(frames, 8, 0, kind, hz)) << kind << " " << hz;
    EXPECT_EQ(frames, before);
  }
}

// All three frames fall within the first 21, so no tap is applied. The call still succeeds,
// because a tap set exists for the kind and frequency.
TEST(PostureFilter, AChannelShorterThanTheTapsKeepsOrZeroesItsFrames) {
  const std::vector<uint8_t> before = Frames({1, 2, 3}, {4, 5, 6});
  std::vector<uint8_t> low = before, high = before;
  ASSERT_TRUE(ApplyPostureFilter(low, 8, 0, kFilterLowPass, 10));
  ASSERT_TRUE(ApplyPostureFilter(high, 8, 0, kFilterHighPass, 10));
  EXPECT_EQ(low, before);
  EXPECT_EQ(Singles(high), std::vector<float>(6, 0.0f));
}

}  // namespace
}  // namespace vardbox
