/*
 * Checks the posture results computed from a sequence of pressure centres, one an image, against
 * values worked out by hand. A test builds its input with Sequence, hands it to TResultPosturo,
 * runs Compute once and then reads the public results, so a value read before Compute proves
 * nothing. Most expectations come from one square path on a small plate; the others change one
 * condition of it, such as an invalid image, a missing period or another unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "results/result_posturo.h"

namespace vardbox {
namespace {


// A 4 x 4 plate of 10 mm sensors: column c lies at X = 10 c - 15 mm and line l at
// Y = 15 - 10 l mm, so centres at half sensors fall on round millimetres.
TPostureInput Sequence(std::vector<TPostureImageCentre> centres, float periodMs = 100) {
  TPostureInput input;
  input.IdAcq = 7;
  // The count has to be read before the vector is moved into the input below; it is 16 bits wide,
  // so a sequence must stay under 65536 images.
  input.NbImages = static_cast<uint16_t>(centres.size());
  input.ImagePeriodMs = periodMs;
  input.Plate = {4, 4, 10.0f, 10.0f};
  input.ImageCentres = std::move(centres);
  return input;
}

// Collects the series into a vector so that a test can compare its length and values in one go.
std::vector<double> InstabilityOf(const TResultPosturo& r) {
  std::vector<double> values;
  for (int i = 0; i < r.Instability.Count(); ++i) values.push_back(r.Instability.Get(i));
  return values;
}

// Images at (0, 0), (10, 0), (10, 10), (0, 10) mm, 100 ms apart.
const std::vector<TPostureImageCentre> kSquare = {
    {true, 1.5, 1.5}, {true, 2.5, 1.5}, {true, 2.5, 0.5}, {true, 1.5, 0.5}};

TEST(PostureComputeTest, SquarePathGivesItsLengthsSpeedsAndSurfaces) {
  const TPostureInput input = Sequence(kSquare);
  TResultPosturo r(input);
  r.Compute();
  EXPECT_EQ(r.Computed, 1);
  EXPECT_NEAR(r.PathLength, 30, 1e-9);
  EXPECT_NEAR(r.SpeedX, 50, 1e-9);  // 20 mm along X in 400 ms
  EXPECT_NEAR(r.SpeedY, 25, 1e-9);
  EXPECT_NEAR(r.MeanSpeed, std::sqrt(50.0 * 50 + 25 * 25), 1e-9);
  // The variances divide by n - 1: the squares sum to 20000 and the steps to 200, so (3 * 20000 -
  // 200 * 200) / (3 * 2) = 20000 / 6.
  EXPECT_NEAR(r.SpeedVarX, 20000.0 / 6, 1e-6);  // steps of 100, 0, 100 mm/s
  EXPECT_NEAR(r.SpeedVarY, 20000.0 / 6, 1e-6);  // 0, 100, 0
  // X takes 0, 10, 10, 0, which gives (4 * 200 - 20 * 20) / (4 * 3) = 400 / 12 under the root.
  EXPECT_NEAR(r.SdX, std::sqrt(400.0 / 12), 1e-9);
  EXPECT_NEAR(r.MeanX, 5, 1e-9);
  EXPECT_NEAR(r.MeanY, 5, 1e-9);
  EXPECT_NEAR(r.FirstX, 0, 1e-9);
  EXPECT_NEAR(r.FirstY, 0, 1e-9);
  EXPECT_NEAR(r.MaxX, 10, 1e-9);
  EXPECT_NEAR(r.MaxY, 10, 1e-9);
  EXPECT_NEAR(r.MinX, 0, 1e-9);
  EXPECT_NEAR(r.RangeX, 10, 1e-9);
  EXPECT_NEAR(r.RectArea, 100, 1e-9);
  EXPECT_NEAR(r.EllipseArea, 25 * std::numbers::pi, 1e-9);
  // The squared radius is 5 * 5 + 5 * 5 = 50, the distance from the mean (5, 5) to a corner.
  EXPECT_NEAR(r.CircleArea, 50 * std::numbers::pi, 1e-9);
  EXPECT_NEAR(r.SectorArea, 0, 1e-9);  // the four corners lie in sectors far apart
  const std::vector<double> instability = InstabilityOf(r);
  ASSERT_EQ(instability.size(), 4u);
  EXPECT_EQ(instability[0], 0);
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(instability[i], 25, 1e-9);  // 10 mm over 400 ms
}

TEST(PostureComputeTest, AStepCountsOnlyBetweenTwoValidImages) {
  std::vector<TPostureImageCentre> centres = kSquare;
  centres[2].Valid = false;  // its centre must not feed the steps 1-2 and 2-3
  const TPostureInput input = Sequence(centres);
  TResultPosturo r(input);
  r.Compute();
  EXPECT_NEAR(r.PathLength, 10, 1e-9);
  // The time is still that of four images: the one remaining step of 10 mm over 400 ms gives 25
  // mm/s.
  EXPECT_NEAR(r.SpeedX, 25, 1e-9);
  EXPECT_NEAR(r.SpeedY, 0, 1e-9);
  // The series holds an entry for the first image and one for the counted step; the dropped steps
  // leave no zeros behind.
  EXPECT_EQ(InstabilityOf(r), (std::vector<double>{0, 25}));
  // Means divide the valid images' sums by every image.
  EXPECT_NEAR(r.MeanX, 2.5, 1e-9);
  EXPECT_NEAR(r.MeanY, 2.5, 1e-9);
}

TEST(PostureComputeTest, AnInvalidFirstImageLeavesTheExtremesStartingFromZero) {
  // On the plate these centres are (20, -20), (10, 10) and (20, 10) mm, so a minimum Y of 0 also
  // shows that the invalid -20 stayed out of the extremes.
  const TPostureInput input = Sequence({{false, 3.5, 3.5}, {true, 2.5, 0.5}, {true, 3.5, 0.5}});
  TResultPosturo r(input);
  r.Compute();
  EXPECT_NEAR(r.MinX, 0, 1e-9);  // every valid X is at least 10
  EXPECT_NEAR(r.MaxX, 20, 1e-9);
  EXPECT_NEAR(r.MinY, 0, 1e-9);
  EXPECT_NEAR(r.MaxY, 10, 1e-9);
  EXPECT_NEAR(r.FirstX, 20, 1e-9);  // the first image's position, valid or not
  EXPECT_NEAR(r.FirstY, -20, 1e-9);
}

TEST(PostureComputeTest, FewerThanTwoValuesGiveZeroSpreads) {
  // One image has no step and two have a single one, so an n - 1 divisor for the step variance
  // would be zero or below; the position spread has that problem with one image alone.
  for (int images : {1, 2}) {
    SCOPED_TRACE(images);
    const TPostureInput input =
        Sequence(std::vector<TPostureImageCentre>(kSquare.begin(), kSquare.begin() + images));
    TResultPosturo r(input);
    r.Compute();
    EXPECT_EQ(r.SpeedVarX, 0);
    EXPECT_EQ(r.SpeedVarY, 0);
    if (images == 1) {
      EXPECT_EQ(r.SdX, 0);
      EXPECT_EQ(r.SdY, 0);
    }
    for (double v : {r.SdX, r.SdY, r.MeanX, r.CircleArea, r.SpeedX, r.MeanSpeed}) {
      EXPECT_TRUE(std::isfinite(v));
    }
  }
}

TEST(PostureComputeTest, EqualPositionsGiveZeroSpreadNotNaN) {
  const TPostureInput input =
      Sequence({{true, 1.37, 2.11}, {true, 1.37, 2.11}, {true, 1.37, 2.11}});
  TResultPosturo r(input);
  r.Compute();
  // Equal values can make n times the sum of squares fall slightly below the squared sum, and the
  // root of that is NaN, which fails this comparison too.
  EXPECT_NEAR(r.SdX, 0, 1e-6);  // a rounding below zero must not become NaN
  EXPECT_NEAR(r.SdY, 0, 1e-6);
}

TEST(PostureComputeTest, NothingIsComputedWithoutAnAcquisition) {
  TPostureInput input = Sequence(kSquare);
  input.IdAcq = -1;
  TResultPosturo r(input);
  r.Compute();
  EXPECT_EQ(r.Computed, 0);
  EXPECT_EQ(r.PathLength, 0);
  EXPECT_EQ(r.MeanX, 0);
  EXPECT_EQ(r.Instability.Count(), 0);
}

// A zero period leaves no duration to divide by. The path is left at zero along with the speeds,
// while the surfaces depend on positions alone and the result still counts as computed.
TEST(PostureComputeTest, WithoutAnImagePeriodThereIsNoPathOrSpeed) {
  const TPostureInput input = Sequence(kSquare, 0);
  TResultPosturo r(input);
  r.Compute();
  EXPECT_EQ(r.PathLength, 0);
  EXPECT_EQ(r.SpeedX, 0);
  EXPECT_EQ(r.Instability.Count(), 0);
  EXPECT_NEAR(r.RectArea, 100, 1e-9);
  EXPECT_EQ(r.Computed, 1);
}

TEST(PostureComputeTest, InchesScaleLengthsByTheLengthFactorAndSurfacesByTheSurfaceFactor) {
  TPostureInput input = Sequence(kSquare);
  input.LengthFactor = 0.03937;
  input.SurfaceFactor = 0.155;
  TResultPosturo r(input);
  r.Compute();
  // The 10 mm side becomes 0.3937 in the unit shown, so the path of three sides is 1.1811.
  const double side = 10 * 0.03937;
  EXPECT_NEAR(r.PathLength, 3 * side, 1e-12);
  EXPECT_NEAR(r.RangeX, side, 1e-12);
  EXPECT_NEAR(r.RectArea, side * side * 0.155 * 0.01, 1e-12);
  EXPECT_NEAR(r.CircleArea, 2 * (side / 2) * (side / 2) * std::numbers::pi * 0.155 * 0.01, 1e-12);
}

TEST(PostureComputeTest, ResultBlockListsTheValuesInTheirOrder) {
  const TPostureInput input = Sequence(kSquare);
  TResultPosturo r(input);
  r.Compute();
  const TPostResult block = r.ResultBlock();
  // The block holds floats, so the double expectations are cast before they are compared.
  EXPECT_FLOAT_EQ(block.Value[kResPathLength], 30);
  EXPECT_FLOAT_EQ(block.Value[kResEllipseArea], static_cast<float>(25 * std::numbers::pi));
  EXPECT_FLOAT_EQ(block.Value[kResSpeedX], 50);
  EXPECT_FLOAT_EQ(block.Value[kResSpeedY], 25);
  EXPECT_FLOAT_EQ(block.Value[kResMeanX], 5);
  EXPECT_FLOAT_EQ(block.Value[kResRectArea], 100);
  EXPECT_FLOAT_EQ(block.Value[kResCircleArea], static_cast<float>(50 * std::numbers::pi));
  EXPECT_FLOAT_EQ(block.Value[kResMaxX], 10);
  EXPECT_FLOAT_EQ(block.Value[kResMinY], 0);
  // The two spreads stand in the block twice, and both places must hold the same value.
  EXPECT_FLOAT_EQ(block.Value[kResSdXAgain], block.Value[kResSdX]);
  EXPECT_FLOAT_EQ(block.Value[kResSdYAgain], block.Value[kResSdY]);
  EXPECT_FLOAT_EQ(block.Value[kResSdX], static_cast<float>(std::sqrt(400.0 / 12)));
}

}  // namespace
}  // namespace vardbox
