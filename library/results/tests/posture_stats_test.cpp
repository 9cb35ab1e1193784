/*
 * Checks the statistics block computed from a stream of sampled positions, for the raw pass and
 * for the centre of gravity pass. Recording turns points into an input, and Stats runs the needed
 * sequence on it: set the centre base, count the frames, then compute into a zeroed block. Small
 * point clouds repeated in cycles have means, variances and paths that can be worked out by hand,
 * and these are the expected values. Some tests drive TResultPosturo directly because they need
 * its base positions, its frame count or a block that is not zeroed.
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

// Without a second list both passes read the same points. The height is in centimetres: 170
// becomes the 1700 mm used for the body angles below.
TPostureInput Recording(const std::vector<Point>& raw, int32_t frequency,
                        const std::vector<Point>& cog = {}) {
  TPostureInput input;
  input.Samples = Frames(raw);
  input.FilteredSamples = Frames(cog.empty() ? raw : cog);
  input.Frequence = frequency;
  input.Taille = 170;
  input.Pointure = 40;
  return input;
}

// The zeroed block matters to the callers: a value that ComputeStats leaves out reads as 0, so a 0
// here cannot tell a skipped value from a computed one.
TPostStats Stats(const TPostureInput& input, int pass, bool withAngles = false,
                 uint8_t baseCode = 0) {
  TResultPosturo r(input);
  r.SetCentreBase(baseCode);
  r.CountFrames();
  TPostStats block{};
  r.ComputeStats(withAngles, pass, block);
  return block;
}

// Whole repetitions keep the mean and the divide-by-n variances of the cycle, but they add the
// step from its last point back to its first to the path.
std::vector<Point> Repeat(const std::vector<Point>& cycle, int times) {
  std::vector<Point> points;
  for (int i = 0; i < times; ++i) points.insert(points.end(), cycle.begin(), cycle.end());
  return points;
}

TEST(PostureStatsTest, CentreOfGravityPassLeavesOutThreeSecondsAtEachEnd) {
  // 2048 frames at 40 Hz: only frames 120 .. 1927 may count; the others are far away.
  std::vector<Point> cog(2048, Point{10000, 10000});
  // Three seconds at 40 Hz are 120 frames, so the kept range ends at 2048 - 120 - 1 = 1927. One
  // frame too many at either end would bring in (10000, 10000) and shift the mean by several
  // millimetres.
  for (int i = 120; i <= 1927; ++i) cog[i] = {i, 2.0 * i};
  const TPostStats s = Stats(Recording(std::vector<Point>(2048), 40, cog), kCogPass);
  EXPECT_NEAR(s.Value[kStatCogMeanX], 1023.5, 1e-3);  // mean of 120 .. 1927
  EXPECT_NEAR(s.Value[kStatCogMeanY], 2047, 1e-3);
  const double path = 1807 * std::sqrt(5.0);  // 1808 frames, unit steps along (1, 2)
  EXPECT_NEAR(s.Value[kStatCogPathLength], path, 1e-2);
  EXPECT_NEAR(s.Value[kStatCogMeanSpeed], path / 45.2, 1e-3);  // 1808 / 40 s
  EXPECT_NEAR(s.Value[kStatCogEllipseSurface], 0, 1e-3);       // a straight line has no width
}

TEST(PostureStatsTest, ShortCentreOfGravityPassCountsOneFrameAndReadsNothingOutside) {
  for (int frames : {240, 200, 100, 1}) {  // 6F, below 6F, below 3F, a single frame
    SCOPED_TRACE(frames);
    // The two margins take 240 frames together, so these lengths leave nothing between them. The
    // points lie off the origin so that a frame slipping into the sums would show in the means.
    const TPostStats s = Stats(Recording(std::vector<Point>(frames, Point{3, 4}), 40), kCogPass);
    for (int e = kStatCogMeanX; e <= kStatCogMeanSpeed; ++e) EXPECT_EQ(s.Value[e], 0) << e;
  }
}

TEST(PostureStatsTest, RawPassGivesPathSpeedsExtremesAndSpreads) {
  // 10 Hz; steps of 5, 4 and 3 mm in 0.4 s.
  const TPostStats s = Stats(Recording({{1, 0}, {4, 4}, {4, 0}, {1, 0}}, 10), kRawPass);
  EXPECT_FLOAT_EQ(s.Value[kStatPathLength], 12);
  // The path of 12 mm is divided by the time of four frames, 0.4 s, not by that of the three
  // steps.
  EXPECT_FLOAT_EQ(s.Value[kStatMeanSpeed], 30);
  EXPECT_FLOAT_EQ(s.Value[kStatPathX], 6);
  EXPECT_FLOAT_EQ(s.Value[kStatPathY], 8);
  EXPECT_FLOAT_EQ(s.Value[kStatMeanX], 2.5);
  EXPECT_FLOAT_EQ(s.Value[kStatMeanY], 1);
  EXPECT_FLOAT_EQ(s.Value[kStatMaxX], 4);
  EXPECT_FLOAT_EQ(s.Value[kStatMaxY], 4);
  EXPECT_FLOAT_EQ(s.Value[kStatMinX], 1);
  EXPECT_FLOAT_EQ(s.Value[kStatMinY], 0);
  // These spreads divide by n: each X is 1.5 from the mean 2.5, and the Y values 0, 4, 0, 0 give
  // 12 / 4 = 3 under the root.
  EXPECT_FLOAT_EQ(s.Value[kStatSdX], 1.5);
  EXPECT_FLOAT_EQ(s.Value[kStatSdY], std::sqrt(3.0f));
  // Instantaneous speeds 10 (the first frame's distance from the origin), 50, 40, 30
  // around the mean 30.
  EXPECT_FLOAT_EQ(s.Value[kStatSpeedSd], 15);
  // The residual is the measured spread less a norm: 15 - 5.55702 = 9.44298.
  EXPECT_NEAR(s.Value[kStatSpeedResidual], 15 - (5.597 - 0.044 + 0.004 + 0.00002), 1e-5);
}

// The points are those of the raw pass test, so the spread is again 15 and the situation alone
// moves the norm, here to 6.654606.
TEST(PostureStatsTest, SpeedNormFollowsTheSituation) {
  TPostureInput input = Recording({{1, 0}, {4, 4}, {4, 0}, {1, 0}}, 10);
  input.SituationNo = 1;
  EXPECT_NEAR(Stats(input, kRawPass).Value[kStatSpeedResidual],
              15 - (6.777 - 0.124 + 0.0016 + 0.000006), 1e-5);
}

// Expected semi-axes in millimetres and orientation in radians for a cycle of four points centred
// on the origin.
struct AxisCase {
  const char* name;
  std::vector<Point> cycle;
  double a, b, angle, correlation;
};
// GoogleTest finds this function through the argument's type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const AxisCase& c, std::ostream* os) {
  *os << c.name;
}

class PostureAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(PostureAxisTest, GivesTheSemiAxesAndOrientation) {
  const AxisCase& c = GetParam();
  // Twenty-five cycles make 100 frames with the variances of one cycle, so the expected axes
  // follow from four points.
  const TPostStats s = Stats(Recording(Repeat(c.cycle, 25), 10), kRawPass);
  EXPECT_NEAR(s.Value[kStatAxisA], c.a, 1e-5);
  EXPECT_NEAR(s.Value[kStatAxisB], c.b, 1e-5);
  EXPECT_NEAR(s.Value[kStatAxisAngle], c.angle, 1e-6);
  EXPECT_NEAR(s.Value[kStatEllipseSurface], std::numbers::pi * c.a * c.b, 1e-4);
  EXPECT_NEAR(s.Value[kStatCorrelationXY], c.correlation, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Clouds, PostureAxisTest,
    ::testing::Values(
        // Variances 2 and 0.5, no covariance: m2 = -1, a from varY, b from their mean.
        AxisCase{"ZeroCovariance",
                 {{2, 0}, {-2, 0}, {0, 1}, {0, -1}},
                 std::sqrt(0.5 * 4.6),
                 std::sqrt(1.25 * 4.6),
                 -std::numbers::pi / 4,
                 0},
        // Principal variances 1 along y = x and 0.25 across.
        AxisCase{"PositiveCovariance",
                 {{1, 1}, {-1, -1}, {0.5, -0.5}, {-0.5, 0.5}},
                 std::sqrt(4.6),
                 std::sqrt(0.25 * 4.6),
                 std::numbers::pi / 4,
                 0.6},
        AxisCase{"NegativeCovarianceTurnsByHalfATurn",
                 {{1, -1}, {-1, 1}, {0.5, 0.5}, {-0.5, -0.5}},
                 std::sqrt(4.6),
                 std::sqrt(0.25 * 4.6),
                 3 * std::numbers::pi / 4,
                 -0.6}),
    [](const auto& info) { return std::string(info.param.name); });

// The norm for the path length is a * exp(k * surface), with a and k picked by the situation and
// the patient type together.
struct LengthNormCase {
  const char* name;
  uint8_t situation, typePatient;
  double a, k;
};
void PrintTo(const LengthNormCase& c, std::ostream* os) {
  *os << c.name;
}

class PostureSurfaceCapTest : public ::testing::TestWithParam<LengthNormCase> {};

TEST_P(PostureSurfaceCapTest, ASurfaceAbove100000BecomesA1000ThatFeedsTheRatio) {
  const std::vector<Point> cycle = {{400, 0}, {-400, 0}, {0, 400}, {0, -400}};
  TPostureInput input = Recording(Repeat(cycle, 2), 10);
  input.SituationNo = GetParam().situation;
  input.TypePatient = GetParam().typePatient;
  const TPostStats s = Stats(input, kRawPass);
  // Both variances are 80000, so a and b are each the root of 368000, far above the limit.
  EXPECT_FLOAT_EQ(s.Value[kStatEllipseSurface], 1000);  // pi a b is about 1.16e6
  double path = 0;
  // Eight frames make seven steps, four of 800 mm and three of 565.7 mm, about 4897 mm; the modulo
  // closes the cycle between its two runs.
  for (int i = 1; i < 8; ++i) {
    const Point& p = cycle[i % 4];
    const Point& q = cycle[(i - 1) % 4];
    path += std::hypot(p.first - q.first, p.second - q.second);
  }
  EXPECT_NEAR(s.Value[kStatPathLength], path, 1e-2);
  // The replaced surface enters the exponent, not the measured one: for EyesClosedPatient the norm
  // is 485 * exp(0.8), about 1079, and the ratio about 4.54.
  EXPECT_NEAR(s.Value[kStatLengthSurfaceRatio],
              path / (GetParam().a * std::exp(GetParam().k * 1000)), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(SituationsAndPatients, PostureSurfaceCapTest,
                         ::testing::Values(LengthNormCase{"EyesClosedPatient", 1, 1, 485, 0.0008},
                                           LengthNormCase{"EyesOpenPatient", 0, 1, 396, 0.0008},
                                           LengthNormCase{"EyesClosedOther", 1, 0, 973, 0.0005},
                                           LengthNormCase{"EyesOpenOther", 0, 0, 831, 0.0006}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PostureStatsTest, BodyAnglesAreTakenFromMillimetresInEveryUnit) {
  const std::vector<Point> raw = {{10, 60}, {-20, 80}, {5, 40}, {0, 70}};
  const double cgHeight = 1700 * 0.55;
  TPostureInput input = Recording(raw, 10);
  // This object computes no statistics; it serves to turn base code 1 into the two base positions
  // that the expected angles need.
  TResultPosturo reference(input);
  reference.SetCentreBase(1);
  double ap = 0, lateral = 0;
  for (const Point& p : raw) {
    // The expected angle is the mean of the frames' angles, which differs from the angle of the
    // mean position because the arctangent is not linear.
    ap += std::atan((p.second - reference.MalleolarBase) / cgHeight);
    lateral += std::atan(p.first / cgHeight);
  }
  const double apDegrees = ap / 4 * 180 / std::numbers::pi, lateralDegrees = lateral / 4 * 180 / std::numbers::pi;
  const double forceDegrees =
      std::atan((reference.ForceCentre - reference.MalleolarBase) / cgHeight) * 180 / std::numbers::pi;

  for (double lengthFactor : {1.0, 0.03937}) {
    SCOPED_TRACE(lengthFactor);
    input.LengthFactor = lengthFactor;
    const TPostStats s = Stats(input, kRawPass, true, 1);
    // The angles must not change with the unit: offsets scaled to inches but set against 935 mm
    // would shrink them about 25 times.
    EXPECT_NEAR(s.Value[kStatApAngle], apDegrees, 1e-5);
    EXPECT_NEAR(s.Value[kStatLateralAngle], lateralDegrees, 1e-5);
    EXPECT_NEAR(s.Value[kStatForceCentreAngle], forceDegrees, 1e-5);
    // The other values are in the unit shown, around the force centre.
    EXPECT_NEAR(s.Value[kStatMeanY], (62.5 - reference.ForceCentre) * lengthFactor, 1e-4);
    EXPECT_NEAR(s.Value[kStatMeanX], -1.25 * lengthFactor, 1e-6);
  }
}

// The points and base code 1 would give angles other than zero, so the zeros come from the block
// Stats cleared.
TEST(PostureStatsTest, AnglesAreLeftOutWithoutTheAsking) {
  const TPostStats s = Stats(Recording({{10, 60}, {-20, 80}}, 10), kRawPass, false, 1);
  EXPECT_EQ(s.Value[kStatApAngle], 0);
  EXPECT_EQ(s.Value[kStatForceCentreAngle], 0);
}

TEST(PostureStatsTest, NothingIsWrittenWithoutFramesFrequencyOrHeight) {
  const std::vector<Point> raw = {{1, 2}, {3, 4}};
  TPostureInput noFrames = Recording({}, 40);
  TPostureInput noFrequency = Recording(raw, 0);
  TPostureInput noHeight = Recording(raw, 40);
  noHeight.Taille = 0;
  for (const TPostureInput* input : {&noFrames, &noFrequency, &noHeight}) {
    TResultPosturo r(*input);
    r.CountFrames();
    TPostStats block;
    // A block filled with 7 makes any write visible, even a write of zero, which the zeroed block
    // of Stats would hide.
    std::fill(std::begin(block.Value), std::end(block.Value), 7.0f);
    r.ComputeStats(true, kRawPass, block);
    for (float v : block.Value) EXPECT_EQ(v, 7.0f);
  }
}

TEST(PostureStatsTest, CoupledFramesAreReadAtTheirPostureOffset) {
  TPostureInput input = Recording({}, 10);
  input.PairsPerFrame = 4;
  input.PostureSampleOffset = 6;
  // A frame is 8 floats with the posture pair at floats 6 and 7. The rest hold -999, so a wrong
  // offset or stride would spoil the path of 12 mm, and counting pairs as frames would give 16
  // instead of 4.
  input.Samples = Frames({{1, 0}, {4, 4}, {4, 0}, {1, 0}}, 4, 6);
  TResultPosturo r(input);
  r.CountFrames();
  EXPECT_EQ(r.FrameCount, 4);
  TPostStats s{};
  r.ComputeStats(false, kRawPass, s);
  EXPECT_FLOAT_EQ(s.Value[kStatPathLength], 12);
  EXPECT_FLOAT_EQ(s.Value[kStatMeanX], 2.5);
}

}  // namespace
}  // namespace vardbox
