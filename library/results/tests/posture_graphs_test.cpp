/*
 * Checks the data behind the posture graphs: position and sector histograms, auto- and
 * inter-correlation, and the scaled x/y curves. Channel turns points into an input, a result
 * object counts its frames, and one graph method then fills buffers owned by the test. The buffers
 * start with values such as 9 or -9, which reveal both places that should have been cleared and
 * places that should have been left alone. CountFrames comes before each graph call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "results/result_posturo.h"
#include "results/tests/posture_test_frames.h"

namespace vardbox {
namespace {

using posture_test::Frames;
using posture_test::Point;

// Without cog points the raw ones serve for both passes. An empty filtered stream therefore cannot
// be requested here, as it means "same as raw".
TPostureInput Channel(const std::vector<Point>& raw, const std::vector<Point>& cog = {}) {
  TPostureInput input;
  input.Samples = Frames(raw);
  input.FilteredSamples = Frames(cog.empty() ? raw : cog);
  input.Frequence = 40;
  input.Taille = 170;
  return input;
}

struct HistogramCase {
  const char* name;
  double value;
  float offset;
  int position;
};
void PrintTo(const HistogramCase& c, std::ostream* os) {
  *os << c.name;
}

class PostureHistogramTest : public ::testing::TestWithParam<HistogramCase> {};

// A single frame is counted, so one bin must hold 1 and the 9 in all others must be replaced by 0.
TEST_P(PostureHistogramTest, CountsTheValueInItsBin) {
  const HistogramCase& c = GetParam();
  const TPostureInput input = Channel({{c.value, c.value}});
  TResultPosturo r(input);
  r.CountFrames();
  std::vector<uint16_t> x(kHistogramBins, 9), y(kHistogramBins, 9);
  r.Histograms(x, y, c.offset, c.offset);
  for (int i = 0; i < kHistogramBins; ++i) {
    EXPECT_EQ(x[i], i == c.position ? 1 : 0) << i;
    EXPECT_EQ(y[i], i == c.position ? 1 : 0) << i;
  }
}

// The bin is the value less its offset, rounded half to even, plus 480, held within 0 to 960. For
// example 110.2 - 100 = 10.2 rounds to 10 and gives bin 490, while -2.5 rounds to -2 and gives
// 478.
INSTANTIATE_TEST_SUITE_P(
    Values, PostureHistogramTest,
    ::testing::Values(HistogramCase{"Plus600PilesIntoTheLastBin", 600, 0, 960},
                      HistogramCase{"Minus600PilesIntoTheFirstBin", -600, 0, 0},
                      HistogramCase{"ZeroIsTheMiddle", 0, 0, 480},
                      HistogramCase{"HalfRoundsToEvenZero", 0.5, 0, 480},
                      HistogramCase{"OneAndAHalfRoundsToEvenTwo", 1.5, 0, 482},
                      HistogramCase{"MinusTwoAndAHalfRoundsToEvenMinusTwo", -2.5, 0, 478},
                      HistogramCase{"TheOffsetIsTakenOff", 110.2f, 100, 490},
                      HistogramCase{"480IsTheLastBinItself", 480, 0, 960}),
    [](const auto& info) { return std::string(info.param.name); });

struct SectorCase {
  const char* name;
  double x, y;
  int sector;
};
void PrintTo(const SectorCase& c, std::ostream* os) {
  *os << c.name;
}

class PostureSectorTest : public ::testing::TestWithParam<SectorCase> {};

// A sector yields its count as a vector along the direction of the sector, so empty sectors must
// become (0, 0) in place of the initial 9.
TEST_P(PostureSectorTest, PutsThePointInItsSector) {
  const SectorCase& c = GetParam();
  // Offsets are taken off first.
  const TPostureInput input = Channel({{c.x + 5, c.y - 2}});
  TResultPosturo r(input);
  r.CountFrames();
  std::vector<float> x(kSectorCount, 9), y(kSectorCount, 9);
  r.SectorHistogram(x, y, 5, -2);
  for (int i = 0; i < kSectorCount; ++i) {
    const double count = i == c.sector ? 1 : 0;
    // Sector i points to 10 i + 180 degrees: sector 18 to plus X, 27 to plus Y and 9 to minus Y.
    // Sectors 0 and 36 both point to minus X.
    const double angle = i * 10 * std::numbers::pi / 180 + std::numbers::pi;
    EXPECT_NEAR(x[i], std::cos(angle) * count, 1e-6) << i;
    EXPECT_NEAR(y[i], std::sin(angle) * count, 1e-6) << i;
  }
}

// The sector is the angle in degrees plus 180, divided by 10 and rounded. The point (1, 0.5) lies
// at 26.6 degrees, so 20.66 gives sector 21. A y of exactly zero counts as angle zero even for a
// negative x, while the slightest y moves that point to sector 0 or 36.
INSTANTIATE_TEST_SUITE_P(Points, PostureSectorTest,
                         ::testing::Values(SectorCase{"PlusXIsSector18", 1, 0, 18},
                                           SectorCase{"MinusXKeepsAngleZeroAndSector18", -1, 0, 18},
                                           SectorCase{"PlusYIsSector27", 0, 1, 27},
                                           SectorCase{"MinusYIsSector9", 0, -1, 9},
                                           SectorCase{"TheOriginIsSector18", 0, 0, 18},
                                           SectorCase{"UpperRight", 1, 0.5, 21},
                                           SectorCase{"LowerLeftTurnsBack", -1, -0.5, 3},
                                           SectorCase{"UpperLeftTurnsOn", -1, 0.5, 33},
                                           SectorCase{"JustBelowMinusXIsSector0", -1, -0.001, 0},
                                           SectorCase{"JustAboveMinusXIsSector36", -1, 0.001, 36}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<float> AutoCorrelationOf(const std::vector<double>& values, int axis) {
  std::vector<Point> raw;
  // The other axis stays at zero, so reading the wrong one would give no correlation at all.
  for (double v : values) raw.emplace_back(axis == kAxisX ? v : 0, axis == kAxisY ? v : 0);
  const TPostureInput input = Channel(raw);
  TResultPosturo r(input);
  r.CountFrames();
  std::vector<float> out(values.size(), -9);
  r.AutoCorrelation(out, axis);
  return out;
}

TEST(PostureCorrelationTest, AutoCorrelationIsOneAtLagZero) {
  // Odd and even lengths, far from the origin.
  for (int frames : {7, 9, 200, 201}) {
    SCOPED_TRACE(frames);
    std::vector<double> values;
    for (int i = 0; i < frames; ++i) values.push_back(50 + std::sin(i * 0.7) + 0.1 * (i % 3));
    for (int axis : {kAxisX, kAxisY}) {
      const std::vector<float> r = AutoCorrelationOf(values, axis);
      EXPECT_NEAR(r[0], 1, 1e-6);
      // nearbyint rounds halves to even in the default rounding mode: 7 frames give 3.5 and so 4
      // lags, 9 frames give 4.5 and also 4, and 201 frames give 100.
      const std::size_t m = static_cast<std::size_t>(std::nearbyint(frames / 2.0));
      // A normalised correlation cannot exceed 1 in magnitude; the margin is for float rounding.
      for (std::size_t lag = 0; lag < m; ++lag) EXPECT_LE(std::abs(r[lag]), 1 + 1e-6);
      EXPECT_EQ(r[m], -9);  // M = N / 2 rounded half to even values only
    }
  }
}

TEST(PostureCorrelationTest, AutoCorrelationFollowsThePeriod) {
  std::vector<double> values;
  // The period is 40 samples, and 400 values fill 200 lags, enough to cover both lags checked
  // below.
  for (int i = 0; i < 400; ++i) values.push_back(std::sin(2 * std::numbers::pi * i / 40));
  const std::vector<float> r = AutoCorrelationOf(values, kAxisX);
  EXPECT_NEAR(r[20], -1, 1e-3);  // half a period
  EXPECT_NEAR(r[40], 1, 1e-3);   // a whole period
}

// Without variance the normalisation would divide by zero, and the result is defined as 0 instead.
// Two values leave a single lag with one value in each series, which has no variance either.
TEST(PostureCorrelationTest, AConstantSeriesOrASingleValueGivesZero) {
  const std::vector<float> constant = AutoCorrelationOf(std::vector<double>(10, 13.7), kAxisX);
  for (int lag = 0; lag < 5; ++lag) EXPECT_EQ(constant[lag], 0);
  EXPECT_EQ(AutoCorrelationOf({4, 8}, kAxisY)[0], 0);  // one value per series
}

TEST(PostureCorrelationTest, InterCorrelationPutsNegativeLagsFirst) {
  // Y repeats X 5 frames later, so X against later Y peaks at lag +5 (position M + 5);
  // swapping the axes moves the peak to lag -5 (position M - 1 - 5).
  const int frames = 200, delay = 5;
  std::vector<double> signal;
  for (int i = 0; i < frames + delay; ++i)
    signal.push_back(std::sin(i * 0.37) + std::cos(i * 0.11));
  for (bool swap : {false, true}) {
    std::vector<Point> raw;
    for (int i = 0; i < frames; ++i) {
      // X is read 5 samples further on in the signal, so Y reaches the same value 5 frames after
      // X.
      const double x = signal[i + delay], y = signal[i];
      raw.emplace_back(swap ? y : x, swap ? x : y);
    }
    const TPostureInput input = Channel(raw);
    TResultPosturo r(input);
    r.CountFrames();
    // The result takes 2 M = 200 values; the extra one must keep its -9, which shows that nothing
    // is written past them.
    std::vector<float> out(2 * 100 + 1, -9);
    r.InterCorrelation(out);
    const int m = 100;
    const int peak =
        static_cast<int>(std::max_element(out.begin(), out.begin() + 2 * m) - out.begin());
    // With M = 100 the peak lies at 105, or at 94 once the axes are swapped.
    EXPECT_EQ(peak, swap ? m - 1 - delay : m + delay);
    EXPECT_NEAR(out[peak], 1, 1e-3);
    EXPECT_EQ(out[2 * m], -9);
  }
}

TEST(PostureGraphsTest, ExtractXYGivesTheWindowInTheUnitShownAroundTheBase) {
  TPostureInput input = Channel({{10, 20}, {30, 40}}, {{1, 2}, {3, 4}});
  input.LengthFactor = 0.5;
  TResultPosturo r(input);
  // The base offset is taken from Y only, before scaling: (20 - 4) * 0.5 = 8, whereas X is just 10
  // * 0.5 = 5. In the filtered pass Y becomes (2 - 4) * 0.5 = -1.
  r.BaseOffset = 4;
  r.CountFrames();
  std::vector<float> x(2), y(2);
  r.ExtractXY(x, y, kRawPass);
  EXPECT_EQ(x, (std::vector<float>{5, 15}));
  EXPECT_EQ(y, (std::vector<float>{8, 18}));
  r.ExtractXY(x, y, kCogPass);
  EXPECT_EQ(x, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(y, (std::vector<float>{-1, 0}));
}

// The raw stream has three frames and the filtered one has one. Only the first value may be
// written, and the -9 behind it must remain.
TEST(PostureGraphsTest, AShorterCentreOfGravityWindowIsReadOnlyAsFarAsItGoes) {
  const TPostureInput input = Channel({{1, 1}, {2, 2}, {3, 3}}, {{7, 7}});
  TResultPosturo r(input);
  r.CountFrames();
  std::vector<float> x(3, -9), y(3, -9);
  r.ExtractXY(x, y, kCogPass);
  EXPECT_EQ(x, (std::vector<float>{7, -9, -9}));
}

}  // namespace
}  // namespace vardbox
