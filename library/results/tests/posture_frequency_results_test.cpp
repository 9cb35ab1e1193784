/*
 * Checks the frequency analysis of posture recordings, from the window weights and the spectrum to
 * spectral points, band shares and the result block. Channel wraps synthetic points as input, and
 * SpectrumOf runs one spectrum on it. The spectrum is held against a direct double precision
 * Fourier sum, while the later stages use signals whose bins and amplitudes are known beforehand.
 * CountFrames has to run on a result object before its spectrum or frequency results are computed,
 * as the frame count sets the length of the window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "numeric/posture_transform.h"
#include "results/result_posturo.h"
#include "numeric/frequency_features.h"
#include "numeric/sample_windows.h"
#include "results/tests/posture_test_frames.h"

namespace vardbox {
namespace {

using posture_test::Frames;
using posture_test::Point;

// A sway-like recording: a random walk with two slow oscillations, about 30 mm off centre.
std::vector<Point> RecordedLike(int frames, int frequency, unsigned seed = 7) {
  // A fixed seed makes runs repeatable. The normal distribution may differ between standard
  // libraries, so tests should compare with a reference computed from the same points, not with
  // stored numbers.
  std::mt19937 gen(seed);
  std::normal_distribution<double> noise(0, 0.3);
  std::vector<Point> points;
  double x = 3, y = 30;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / frequency;
    x += noise(gen);
    y += noise(gen);
    points.emplace_back(x + 4 * std::sin(2 * std::numbers::pi * 0.3 * t), y + 6 * std::cos(2 * std::numbers::pi * 0.21 * t));
  }
  return points;
}

// Raw and filtered samples are identical, so the raw pass and the centre of gravity pass must give
// equal results.
TPostureInput Channel(const std::vector<Point>& raw, int32_t frequency) {
  TPostureInput input;
  input.Samples = Frames(raw);
  input.FilteredSamples = input.Samples;
  input.Frequence = frequency;
  input.Taille = 170;
  return input;
}

std::vector<float> SpectrumOf(const TPostureInput& input, uint8_t kind, int axis, uint8_t window) {
  TResultPosturo r(input);
  r.CountFrames();
  // FrameCount is known only after CountFrames, and N frames give N / 2 bins. The -1 shows which
  // bins were left unwritten.
  std::vector<float> s(r.FrameCount / 2, -1.0f);
  r.Spectrum(s, kind, kRawPass, axis, window);
  return s;
}

// Window weights written from their textbook definitions, for the reference.
double ReferenceWeight(uint8_t window, double t, double n) {
  // Windows without a case here are taken as flat, so a new window in the DftCase list needs its
  // own formula first.
  switch (window) {
    case kWindowHamming:
      return 0.54 - 0.46 * std::cos(2 * std::numbers::pi * t / n);
    case kWindowHanning:
      return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / n);
    default:
      return 1;
  }
}

// The first n/2 bins of sum x(t) w(t) e^(-2 pi i k t / n), times 2 / n, in double
// precision with exact angle reduction.
std::vector<std::complex<double>> ReferenceSpectrum(const std::vector<double>& values,
                                                    uint8_t window) {
  const std::size_t n = values.size();
  // The plain mean is removed before weighting, as the weights would otherwise spread the offset
  // into the lowest bins.
  double mean = 0;
  for (double v : values) mean += v;
  mean /= static_cast<double>(n);
  std::vector<std::complex<double>> bins(n / 2);
  for (std::size_t k = 0; k < n / 2; ++k) {
    std::complex<double> sum = 0;
    for (std::size_t t = 0; t < n; ++t) {
      const double x = (values[t] - mean) * ReferenceWeight(window, static_cast<double>(t), n);
      // Whole turns are dropped in integer arithmetic, so the angle stays below one turn and loses
      // no digits. For n = 2048, k = 1000 and t = 2000 the product 2000000 becomes 1152.
      sum += x * std::polar(1.0, -2 * std::numbers::pi * static_cast<double>((k * t) % n) / n);
    }
    bins[k] = sum * (2.0 / static_cast<double>(n));
  }
  return bins;
}

// Power is the squared modulus: 3 + 4i gives amplitude 5 and power 25. Whatever is not amplitude,
// power or real part falls to the imaginary part.
double KindOf(std::complex<double> v, uint8_t kind) {
  switch (kind) {
    case kSpectrumAmplitude:
      return std::abs(v);
    case kSpectrumPower:
      return std::norm(v);
    case kSpectrumReal:
      return v.real();
    default:
      return v.imag();
  }
}

struct DftCase {
  int frames;
  uint8_t window;
};
// The cast to int matters because a uint8_t would be streamed as a character.
void PrintTo(const DftCase& c, std::ostream* os) {
  *os << c.frames << " frames, window " << int(c.window);
}

class PostureSpectrumAgainstDftTest : public ::testing::TestWithParam<DftCase> {};

TEST_P(PostureSpectrumAgainstDftTest, AgreesWithinSinglePrecision) {
  const int frequency = 40;
  const std::vector<Point> raw = RecordedLike(GetParam().frames, frequency);
  const TPostureInput input = Channel(raw, frequency);
  for (int axis : {kAxisX, kAxisY}) {
    std::vector<double> values;
    // Rounding to float first gives the reference the same values as the samples, so only the
    // error of the transform is measured.
    for (const Point& p : raw)
      values.push_back(static_cast<float>(axis == kAxisX ? p.first : p.second));
    const std::vector<std::complex<double>> reference =
        ReferenceSpectrum(values, GetParam().window);
    for (uint8_t kind = 0; kind <= 3; ++kind) {
      SCOPED_TRACE(::testing::Message() << "axis " << axis << " kind " << int(kind));
      const std::vector<float> got = SpectrumOf(input, kind, axis, GetParam().window);
      ASSERT_EQ(got.size(), reference.size());
      // The error of a float transform follows its largest values, so small bins cannot be held to
      // a relative limit of their own. The limit is taken per axis and kind: a peak of 6 allows
      // 1.2e-4 in each bin.
      double peak = 0;
      for (const auto& v : reference) peak = std::max(peak, std::abs(KindOf(v, kind)));
      // Single precision: a few units in 1e-6 of the largest value, over log2 N levels.
      const double tolerance = 2e-5 * peak;
      for (std::size_t k = 0; k < got.size(); ++k) {
        ASSERT_NEAR(got[k], KindOf(reference[k], kind), tolerance) << "bin " << k;
      }
    }
  }
}

// Besides powers of two the lengths include 1801, which is prime and odd, so it cannot be split
// into smaller transforms and yields 900 bins by integer division.
INSTANTIATE_TEST_SUITE_P(
    Lengths, PostureSpectrumAgainstDftTest,
    ::testing::Values(DftCase{2048, kWindowNaturel}, DftCase{2048, kWindowHamming},
                      DftCase{1024, kWindowHanning},
                      DftCase{1500, kWindowNaturel},  // not a power of two
                      DftCase{1000, kWindowHamming}, DftCase{1801, kWindowHanning}),
    [](const auto& info) {
      // The name is built from both fields, so a repeated pair of frames and window would clash.
      return std::to_string(info.param.frames) + "FramesWindow" + std::to_string(info.param.window);
    });

TEST(PostureSpectrumTest, ASineOfFourCyclesPeaksAtIndexFour) {
  for (int frames : {1024, 2048, 1000, 1500}) {  // bin k stays at k F / N for every N
    SCOPED_TRACE(frames);
    std::vector<Point> raw;
    // Exactly four cycles fit the recording, so the sine falls on one bin and nothing leaks into
    // the others.
    for (int t = 0; t < frames; ++t) raw.emplace_back(10 * std::sin(2 * std::numbers::pi * 4 * t / frames), 0);
    const std::vector<float> s = SpectrumOf(Channel(raw, 40), kSpectrumAmplitude, kAxisX, 0);
    EXPECT_EQ(std::max_element(s.begin(), s.end()) - s.begin(), 4);
    EXPECT_NEAR(s[4], 10, 1e-3);  // scaled by 2 / N, the amplitude of the sine
  }
}

// Kinds 0 to 3 are covered by the comparison with the direct sum; 4 is the first code past them.
// All 128 bins must keep the -1 from SpectrumOf.
TEST(PostureSpectrumTest, AnUnknownKindWritesNothing) {
  const std::vector<float> s = SpectrumOf(Channel(RecordedLike(256, 40), 40), 4, kAxisX, 0);
  for (float v : s) EXPECT_EQ(v, -1.0f);
}

TEST(PostureSpectrumTest, WindowedAxisIsCentredOnTheMeanOfTheWindow) {
  const TPostureInput input = Channel({{1, 0}, {2, 0}, {3, 0}, {6, 0}}, 10);
  TResultPosturo r(input);
  r.CountFrames();
  std::vector<float> x(4);
  // The mean is that of the unweighted samples. The deviations -2, -1, 0 and 3 are then multiplied
  // by the weights.
  r.WindowedAxis(kAxisX, x, kRawPass, kWindowTriangle);
  // Mean 3; triangle weights 2, 1.5, 1, 0.5.
  EXPECT_EQ(x, (std::vector<float>{-4, -1.5f, 0, 1.5f}));
}

// The test fixes the window length at 100, so t reads as a percentage of the window. It is cut to
// an integer, so only whole values make sense.
struct WindowCase {
  const char* name;
  uint8_t code;
  double t;
  double weight;
};
void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowWeightTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowWeightTest, WeighsTheSample) {
  EXPECT_NEAR(WindowWeight(GetParam().code, static_cast<std::size_t>(GetParam().t), 100),
              GetParam().weight, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WindowWeightTest,
    ::testing::Values(
        WindowCase{"NaturelIsFlat", 0, 37, 1}, WindowCase{"TriangleStartsAt2", 1, 0, 2},
        WindowCase{"TriangleHalfway", 1, 50, 1},
        WindowCase{"BlackmanStartsNearZero", 2, 0,
                   0.42 - 0.5 * std::cos(-std::numbers::pi / 100) + 0.08 * std::cos(-2 * std::numbers::pi / 100)},
        WindowCase{"ClocheStartsAtZero", 3, 0, 0},
        WindowCase{"ClocheRisesOverTheFirstTenth", 3, 5, 0.5},
        WindowCase{"ClocheIsWholeInTheMiddle", 3, 50, 1},
        WindowCase{"ClocheFallsOverTheLastTenth", 3, 95, 0.5},
        WindowCase{"SinusPeaksHalfway", 4, 50, 1}, WindowCase{"SinusStartsAtZero", 4, 0, 0},
        WindowCase{"CosinusHalfway", 5, 50, 1}, WindowCase{"CosinusAtAQuarter", 5, 25, 0.5},
        WindowCase{"ParzenStartsAtZero", 6, 0, 0}, WindowCase{"ParzenPeaksHalfway", 6, 50, 1},
        WindowCase{"ParzenJoinsAtAQuarter", 6, 25, 0.25},
        WindowCase{"ParzenJoinsAtThreeQuarters", 6, 75, 0.25},
        WindowCase{"ParzenInnerPart", 6, 40, 1 - 6 * 0.04 + 6 * 0.008},
        WindowCase{"ParzenOuterPart", 6, 90, 2 * 0.008},
        WindowCase{"HammingStartsAt008", 7, 0, 0.08}, WindowCase{"HammingHalfway", 7, 50, 1},
        WindowCase{"HanningAtAQuarter", 8, 25, 0.5}, WindowCase{"UnknownCodeIsFlat", 9, 12, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Index 0 counts as a point although nothing precedes it, and the search stops at the requested
// ten although 30 values are given.
TEST(SpectralPointsTest, ADecreasingSpectrumGivesItsFirstTenIndexes) {
  std::vector<float> s;
  for (int i = 0; i < 30; ++i) s.push_back(100.0f - i);
  const std::vector<TSpectralPoint> points = SpectralPoints(s, 0.5, 10);
  ASSERT_EQ(points.size(), 10u);
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(points[j].Frequency, 0.5 * j);
    EXPECT_EQ(points[j].Value, 100.0f - j);
  }
}

TEST(SpectralPointsTest, PointsAreTheIndexesWhoseNextValueIsSmaller) {
  // Index 1 (3 before 2) and index 4 (5 before 4) qualify. Equal neighbours, as at 2 and 6, do
  // not, and the last value has no next one to compare with.
  const std::vector<float> s = {1, 3, 2, 2, 5, 4, 6, 6};
  const std::vector<TSpectralPoint> points = SpectralPoints(s, 1, 10);
  ASSERT_EQ(points.size(), 2u);  // fewer than ten: the rest stay unfound
  EXPECT_EQ(points[0].Frequency, 1);
  EXPECT_EQ(points[0].Value, 3);
  EXPECT_EQ(points[1].Frequency, 4);
  EXPECT_EQ(points[1].Value, 5);
}

struct BandCase {
  const char* name;
  int bin;  // the one loaded bin, at 0.02 Hz per bin
  double band1, band2;
};
void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.name;
}

class BandRatiosTest : public ::testing::TestWithParam<BandCase> {};

// With a single non-zero bin, a band holds either the whole sum, 100 %, or nothing. A NaN from
// dividing by an empty total would also fail EXPECT_NEAR.
TEST_P(BandRatiosTest, SharesTheLoadedBin) {
  std::vector<float> s(50, 0.0f);
  s[GetParam().bin] = 3;
  const TBandRatios r = BandRatios(s, 0.02);
  EXPECT_NEAR(r.Band1, GetParam().band1, 1e-9);
  EXPECT_NEAR(r.Band2, GetParam().band2, 1e-9);
}

// At 0.02 Hz per bin, bin 10 is 0.2 Hz, bin 15 is 0.3 Hz, bin 5 is 0.1 Hz and bin 40 is 0.8 Hz.
INSTANTIATE_TEST_SUITE_P(
    Bins, BandRatiosTest,
    ::testing::Values(BandCase{"At02HzInTheFirstBand", 10, 100, 0},
                      BandCase{"At03HzInTheSecondBand", 15, 0, 100},
                      BandCase{"At01HzInNeither", 5, 0, 0}, BandCase{"IndexZeroIsLeftOut", 0, 0, 0},
                      BandCase{"AboveTheTotalBandGivesZeroNotADivision", 40, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PostureFreqResultsTest, FillsBandRatiosAndSpectralPointsOfBothAxes) {
  // 2000 frames at 40 Hz: 0.02 Hz per bin. X and Y are sums of sines on bins 1..12
  // with falling amplitudes, so the points are bins 1..10 with those amplitudes.
  const int frames = 2000, frequency = 40;
  std::vector<Point> raw(frames, Point{0, 50});
  for (int t = 0; t < frames; ++t) {
    // Twelve sines are needed for ten points: bin 10 counts only because bin 11 is smaller, 3
    // against 2 on X. Bin 0 is no point, since the mean of 50 on Y is removed and bin 1 is then
    // larger.
    for (int k = 1; k <= 12; ++k) {
      raw[t].first += (13 - k) * std::sin(2 * std::numbers::pi * k * t / frames);
      raw[t].second += 2 * (13 - k) * std::cos(2 * std::numbers::pi * k * t / frames);
    }
  }
  TPostureInput input = Channel(raw, frequency);
  input.SpectrumKind = kSpectrumAmplitude;
  input.SpectrumWindow = kWindowNaturel;
  TResultPosturo r(input);
  r.CountFrames();
  // Starting from zero lets the checks at the end tell the entries of one pass from those the
  // other pass leaves alone.
  TPostSpectrum raw0{}, cog1{};
  r.ComputeFreqResults(kRawPass, raw0);
  r.ComputeFreqResults(kCogPass, cog1);
  for (const TPostSpectrum* block : {&raw0, &cog1}) {
    for (int j = 1; j <= 10; ++j) {
      // X and Y alternate within the point entries: point 3 has its X at offset 4 and its Y at
      // offset 5.
      EXPECT_NEAR(block->Value[kSpecPointFrequency + 2 * (j - 1)], 0.02 * j, 1e-6);
      EXPECT_NEAR(block->Value[kSpecPointFrequency + 2 * (j - 1) + 1], 0.02 * j, 1e-6);
      EXPECT_NEAR(block->Value[kSpecPointValue + 2 * (j - 1)], 13 - j, 1e-3);
      EXPECT_NEAR(block->Value[kSpecPointValue + 2 * (j - 1) + 1], 2 * (13 - j), 1e-3);
    }
  }
  // Each pass fills its own band entries.
  EXPECT_GT(raw0.Value[kSpecRawBand1X], 0);
  EXPECT_EQ(raw0.Value[kSpecCogBand1X], 0);
  EXPECT_NEAR(cog1.Value[kSpecCogBand1X], raw0.Value[kSpecRawBand1X], 1e-4);
  EXPECT_EQ(cog1.Value[kSpecRawBand1X], 0);
  EXPECT_EQ(cog1.Value[kSpecRawBand2X], 0);
}

// Hamming spreads a sine of whole cycles only to the adjacent bins, here 9 to 11 and 14 to 16, so
// each axis stays inside its band. The triangle leaks much further and would miss the 1e-3 limit
// if it were used for the shares.
TEST(PostureFreqResultsTest, BandRatiosWeighWithHammingWhateverTheChosenWindow) {
  // 0.02 Hz per bin: X oscillates at 0.2 Hz, Y at 0.3 Hz.
  const int frames = 2000, frequency = 40;
  std::vector<Point> raw;
  for (int t = 0; t < frames; ++t) {
    raw.emplace_back(5 * std::sin(2 * std::numbers::pi * 10 * t / frames),
                     5 * std::sin(2 * std::numbers::pi * 15 * t / frames));
  }
  TPostureInput input = Channel(raw, frequency);
  input.SpectrumKind = kSpectrumPower;
  for (uint8_t window : {kWindowNaturel, kWindowHamming, kWindowTriangle}) {
    SCOPED_TRACE(int(window));
    input.SpectrumWindow = window;
    TResultPosturo r(input);
    r.CountFrames();
    TPostSpectrum block{};
    r.ComputeFreqResults(kRawPass, block);
    EXPECT_NEAR(block.Value[kSpecRawBand1X], 100, 1e-3);
    EXPECT_NEAR(block.Value[kSpecRawBand2X], 0, 1e-3);
    EXPECT_NEAR(block.Value[kSpecRawBand1X + 1], 0, 1e-3);
    EXPECT_NEAR(block.Value[kSpecRawBand2X + 1], 100, 1e-3);
  }
}

// With the mean removed every bin is zero, so the shares would be 0 / 0. They must come out as 0,
// and no other entry may be NaN or infinite.
TEST(PostureFreqResultsTest, AConstantWindowHasNoBandToShare) {
  TPostureInput input = Channel(std::vector<Point>(512, Point{12, 34}), 40);
  TResultPosturo r(input);
  r.CountFrames();
  TPostSpectrum block{};
  r.ComputeFreqResults(kRawPass, block);
  for (float v : block.Value) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(block.Value[kSpecRawBand1X], 0);
  EXPECT_EQ(block.Value[kSpecRawBand2X + 1], 0);
}

TEST(PostureFreqResultsTest, NothingIsWrittenForAnEmptyWindow) {
  TPostureInput input = Channel({}, 40);
  TResultPosturo r(input);
  r.CountFrames();
  TPostSpectrum block;
  // Filling with 7 rather than 0 makes a written zero visible too.
  std::fill(std::begin(block.Value), std::end(block.Value), 7.0f);
  r.ComputeFreqResults(kRawPass, block);
  for (float v : block.Value) EXPECT_EQ(v, 7.0f);
}

}  // namespace
}  // namespace vardbox
