/*
 * Checks matrix inversion and the smoothing that BuildCogStream applies to interleaved x/y
 * samples. An inverse is verified by multiplying it back with its matrix. For the stream, test
 * points become raw samples through Frames, pass through Smooth and return as points through
 * PointsOf. SolveWhole gives a double precision solution of the smoothing equation for the input
 * with its mean removed, and the tests add the mean back before comparing. Further tests pin the
 * block lengths, the frame layout, the stored means and the inputs that write nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/matrix_inverse.h"
#include "results/result_posturo.h"
#include "results/tests/posture_test_frames.h"

namespace vardbox {
namespace {

using posture_test::Frames;
using posture_test::Point;
using posture_test::PointsOf;
constexpr double kPi = std::numbers::pi;

// Row-major n by n product. The running sum is a double, so adding up the terms contributes little
// to the error that ExpectIdentity measures.
std::vector<float> Product(const std::vector<float>& a, const std::vector<float>& b,
                           std::size_t n) {
  std::vector<float> p(n * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      double sum = 0;
      for (std::size_t k = 0; k < n; ++k) sum += a[i * n + k] * b[k * n + j];
      p[i * n + j] = static_cast<float>(sum);
    }
  }
  return p;
}

// ASSERT_NEAR leaves only this helper at the first mismatch; the calling test goes on.
void ExpectIdentity(const std::vector<float>& m, std::size_t n, double tolerance) {
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      ASSERT_NEAR(m[i * n + j], i == j ? 1 : 0, tolerance) << i << "," << j;
    }
  }
}

TEST(InvertMatrixTest, ExchangesRowsOnAZeroPivot) {
  std::vector<float> swap = {0, 1, 1, 0};
  InvertMatrix(swap, 2);
  EXPECT_EQ(swap, (std::vector<float>{0, 1, 1, 0}));

  // The leading zero forces a row exchange at the first pivot. The determinant is -8, so an
  // inverse exists.
  const std::vector<float> a = {0, 2, 1, 1, 1, 0, 2, 0, 3};
  std::vector<float> inverse = a;
  InvertMatrix(inverse, 3);
  ExpectIdentity(Product(a, inverse, 3), 3, 1e-6);
}

TEST(InvertMatrixTest, InvertsTheSmootherMatrix) {
  const std::size_t n = 60;
  const float lambda = 183;  // 40 Hz, 1.7 m
  std::vector<float> a(n * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    // Each row holds 367 on the diagonal and -183 beside it, so the diagonal outweighs its
    // neighbours and the matrix is invertible. Entries this large magnify the float rounding of
    // the inverse, hence the wider 2e-3 below.
    a[i * n + i] = 1 + 2 * lambda;
    if (i > 0) a[i * n + i - 1] = -lambda;
    if (i + 1 < n) a[i * n + i + 1] = -lambda;
  }
  std::vector<float> inverse = a;
  InvertMatrix(inverse, n);
  ExpectIdentity(Product(a, inverse, n), n, 2e-3);
}

// Runs the smoother over raw frames as the channel load does.
std::vector<float> Smooth(const TPostureInput& input, std::span<const float> raw, int32_t frequency,
                          float height = 1.7f) {
  // The -1 marks values that BuildCogStream left unwritten.
  std::vector<float> cog(raw.size(), -1);
  TResultPosturo r(input);
  r.BuildCogStream(raw, cog, height, frequency);
  return cog;
}

// The name becomes part of the test name, so it must be unique and free of spaces and punctuation.
struct LengthCase {
  const char* name;
  int frames;
  int frequency;
};
void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.name;
}

class CogStreamLengthTest : public ::testing::TestWithParam<LengthCase> {};

// A constant does not satisfy the smoothing equation in its first and last rows, where one
// neighbour is absent, so it survives only if the mean is taken off first and added back.
TEST_P(CogStreamLengthTest, AConstantInputGivesAConstantStream) {
  const LengthCase& c = GetParam();
  TPostureInput input;
  const std::vector<float> raw = Frames(std::vector<Point>(c.frames, Point{12.5, -40.25}));
  const std::vector<float> cog = Smooth(input, raw, c.frequency);
  for (const Point& p : PointsOf(cog)) {
    ASSERT_FLOAT_EQ(p.first, 12.5f);
    ASSERT_FLOAT_EQ(p.second, -40.25f);
  }
}

TEST_P(CogStreamLengthTest, NeverReadsPastTheLastFrame) {
  const LengthCase& c = GetParam();
  std::vector<Point> points;
  for (int i = 0; i < c.frames; ++i)
    points.emplace_back(std::sin(i * 0.05) * 8, std::cos(i * 0.03) * 5);
  std::vector<float> buffer = Frames(points);
  // A frame past the end that would poison any output that read it.
  buffer.push_back(std::numeric_limits<float>::quiet_NaN());
  buffer.push_back(std::numeric_limits<float>::quiet_NaN());
  TPostureInput input;
  // The span stops before the NaN pair, which the buffer still owns, so an over-read picks up a
  // NaN that spreads through sums instead of touching foreign memory.
  const std::vector<float> cog =
      Smooth(input, std::span<const float>(buffer).first(buffer.size() - 2), c.frequency);
  for (float v : cog) ASSERT_TRUE(std::isfinite(v));
}

// Duration matters as well as frame count: at 40 Hz, 479 frames are one short of 12 s, 200 last 5
// s and 100 last 2.5 s, while 300 frames at 5 Hz last a full minute.
INSTANTIATE_TEST_SUITE_P(Recordings, CogStreamLengthTest,
                         ::testing::Values(LengthCase{"LongRecordingInSlidingBlocks", 2048, 40},
                                           LengthCase{"EndsJustPastABlockStep", 1010, 40},
                                           LengthCase{"SingleBlockAboveFourHundredFrames", 450, 40},
                                           LengthCase{"SingleBlockOf479Frames", 479, 40},
                                           LengthCase{"AtMostSixSeconds", 200, 40},
                                           LengthCase{"AtMostThreeSeconds", 100, 40},
                                           LengthCase{"OneFrame", 1, 40},
                                           LengthCase{"SlowChannel", 300, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// y(i) - lambda (y(i-1) - 2 y(i) + y(i+1)) = x(i) over the whole recording, in double.
std::vector<double> SolveWhole(const std::vector<double>& x, double lambda) {
  const std::size_t n = x.size();
  std::vector<double> c(n), d(n), y(n);
  const double diag = 1 + 2 * lambda;
  // Forward elimination reduces row i to y(i) + c(i) y(i+1) = d(i). For a positive lambda c stays
  // between -1 and 0, so denom stays above 1 + lambda and cannot reach zero. x must hold at least
  // one value.
  c[0] = -lambda / diag;
  d[0] = x[0] / diag;
  for (std::size_t i = 1; i < n; ++i) {
    const double denom = diag + lambda * c[i - 1];
    c[i] = -lambda / denom;
    d[i] = (x[i] + lambda * d[i - 1]) / denom;
  }
  y[n - 1] = d[n - 1];
  // Testing before the decrement walks the unsigned index from n - 2 down to 0, and makes no pass
  // for n = 1.
  for (std::size_t i = n - 1; i-- > 0;) y[i] = d[i] - c[i] * y[i + 1];
  return y;
}

TEST(CogStreamTest, AShortRecordingIsOneExactBlockHeldFlatAtItsEnds) {
  // 100 frames at 10 Hz: under 12 s, so one block of the whole recording.
  const int frequency = 10, frames = 100;
  const double height = 1.6;
  std::vector<Point> points;
  std::vector<double> x;
  double mean = 0;
  for (int i = 0; i < frames; ++i) {
    points.emplace_back(20 + 6 * std::sin(2 * kPi * 0.4 * i / frequency) + (i % 7) * 0.3, 1);
    mean += points.back().first;
  }
  mean /= frames;
  // The cast repeats the rounding that the float samples undergo, so the reference starts from the
  // same values.
  for (const Point& p : points) x.push_back(static_cast<float>(p.first) - mean);
  const double lambda = frequency * frequency * height / 9.80665 * 0.659;
  const std::vector<double> y = SolveWhole(x, lambda);

  TPostureInput input;
  const std::vector<float> raw = Frames(points);
  const std::vector<Point> cog = PointsOf(Smooth(input, raw, frequency, height));
  ASSERT_EQ(cog.size(), 100u);
  for (int i = 0; i < frames; ++i) {
    // Frames 0 to 29 repeat the value of frame 30, and frames 70 to 99 that of frame 69.
    const int source = std::clamp(i, 30, 69);  // three seconds held at each end
    ASSERT_NEAR(cog[i].first, mean + y[source], 2e-3) << i;
    ASSERT_FLOAT_EQ(cog[i].second, 1);
  }
}

TEST(CogStreamTest, SlidingBlocksFollowTheWholeSolutionAwayFromTheEnds) {
  // 2450 frames: the closing block starts 50 frames after the last sliding one.
  const int frequency = 40, frames = 2450;
  const double height = 1.75;
  std::vector<Point> points;
  std::vector<double> x;
  double mean = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / frequency;
    points.emplace_back(3 * std::sin(2 * kPi * 0.25 * t) + 1.5 * std::sin(2 * kPi * 1.3 * t), 0);
    mean += points.back().first;
  }
  mean /= frames;
  for (const Point& p : points) x.push_back(static_cast<float>(p.first) - mean);
  const std::vector<double> y = SolveWhole(x, frequency * frequency * height / 9.80665 * 0.659);

  TPostureInput input;
  const std::vector<Point> cog = PointsOf(Smooth(input, Frames(points), frequency, height));
  // Lambda is about 188, so the effect of an end fades by a factor e roughly every 13.7 frames,
  // its square root. After 120 frames less than 0.02 % of it is left, which is why block and whole
  // solutions can be compared from there on.
  for (int i = 3 * frequency; i < frames - 3 * frequency; ++i) {
    ASSERT_NEAR(cog[i].first, mean + y[i], 5e-3) << i;  // a 3 mm sway
  }
}

TEST(CogStreamTest, CoupledFramesKeepTheirLayoutWithTheEstimateInTheUsedPair) {
  TPostureInput input;
  input.PairsPerFrame = 4;
  input.PostureSampleOffset = 6;
  const std::vector<float> raw = Frames(std::vector<Point>(500, Point{7, 8}), 4, 6, 3.5f);
  const std::vector<float> cog = Smooth(input, raw, 40);
  ASSERT_EQ(cog.size(), raw.size());
  for (std::size_t i = 0; i < cog.size(); ++i) {
    // A frame is eight floats. The estimate goes to places 6 and 7, and the other six must carry
    // the 3.5 filler, not the -1 of Smooth.
    const std::size_t single = i % 8;
    ASSERT_FLOAT_EQ(cog[i], single == 6 ? 7 : single == 7 ? 8 : 3.5f) << i;
  }
}

TEST(CogStreamTest, KeepsTheChannelMeansAndFrameCount) {
  TPostureInput input;
  // Smooth drops its object, so the call is made directly here to read the fields afterwards.
  TResultPosturo r(input);
  const std::vector<float> raw = Frames({{1, 10}, {3, 20}, {5, 60}});
  std::vector<float> cog(raw.size());
  r.BuildCogStream(raw, cog, 1.7f, 40);
  EXPECT_EQ(r.FrameCount, 3);
  EXPECT_DOUBLE_EQ(r.MeanX, 3);
  EXPECT_DOUBLE_EQ(r.MeanY, 30);
}

TEST(CogStreamTest, NothingIsWrittenWithoutFramesOrFrequency) {
  TPostureInput input;
  const std::vector<float> raw = Frames({{1, 10}, {3, 20}});
  // Two frames of two floats keep all four -1 marks.
  EXPECT_EQ(Smooth(input, raw, 0), std::vector<float>(4, -1));
  EXPECT_EQ(Smooth(input, std::span<const float>(), 40), std::vector<float>());
}

}  // namespace
}  // namespace vardbox
