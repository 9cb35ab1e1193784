// The record requests of the walkway results: which images and steps each reads.
#include <gtest/gtest.h>

#include <vector>

#include "results/tests/walkway_fixture.h"
#include "results/walkway_series.h"

namespace vardbox {
namespace {

using testing::TDrawnWalk;
using testing::WalkStep;

// Four steps of 68 images, 55 images apart, left first.
TDrResults FourSteps(const TDrawnWalk& walk) {
  TDrResults r;
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not compile
  // in a function that returns one. A failed check is reported and the caller still gets r.
  EXPECT_EQ(r.Calculate(walk.Input()), 1);
  EXPECT_EQ(r.StepCount, 4);
  return r;
}

// The steps start at images 0, 55, 110 and 165. With 68 images each, step 0 is loaded up to image
// 67 and shares images 55 to 67 with step 1, while steps 0 and 2 are never loaded together.
TDrawnWalk FourStepWalk(bool rightFirst = false) {
  return TDrawnWalk(300, {WalkStep(0, 0, rightFirst), WalkStep(1, 55, rightFirst),
                          WalkStep(2, 110, rightFirst), WalkStep(3, 165, rightFirst)});
}

// Rebuilds each record from ImageResults by hand, so a change of the pairing rule in
// WholeWalkSeries shows up here. Only steps 0 and 1 get a partner; asking for step 2 must give
// that step alone, hence the -1.
TEST(WalkwaySeries, TheWholeWalkAddsThePartnerStep) {
  const TDrawnWalk walk = FourStepWalk();
  const TDrResults r = FourSteps(walk);
  struct Case {
    const char* name;
    int step;
    int partner;
  };
  for (const Case c : {Case{"step 0 with step 2", 0, 2}, Case{"step 1 with step 3", 1, 3},
                       Case{"step 2 alone", 2, -1}}) {
    const std::vector<TDrResultRec> series = WholeWalkSeries(r, c.step, 1.0f);
    // The maximum image closes ImageResults, so the series is one record longer than the recording
    // has images.
    ASSERT_EQ(series.size(), r.ImageResults.size()) << c.name;
    for (std::size_t i = 0; i < series.size(); ++i) {
      const TImgRes& img = r.ImageResults[i];
      float surface = img.StepSurface[c.step], sum = float(img.StepSum[c.step]);
      if (c.partner >= 0) {
        surface += img.StepSurface[c.partner];
        sum += float(img.StepSum[c.partner]);
      }
      ASSERT_FLOAT_EQ(series[i].F0, surface) << c.name << " image " << i;
      ASSERT_FLOAT_EQ(series[i].F3, sum) << c.name << " image " << i;
      // Only the sign of the force is compared: a record has a force exactly when one of its steps
      // has a surface.
      EXPECT_EQ(series[i].F5 > 0, surface > 0) << c.name << " image " << i;
    }
  }
  // Image 120 loads step 2 only: the series of step 0 reads it through its partner.
  EXPECT_EQ(r.ImageResults[120].StepSurface[0], 0);
  // With a partner the peak comes from PeakAcc of the whole image, not from StepPeak of either
  // step.
  EXPECT_GT(WholeWalkSeries(r, 0, 1.0f)[120].F0, 0);
  EXPECT_FLOAT_EQ(WholeWalkSeries(r, 0, 1.0f)[120].F1, float(r.ImageResults[120].PeakAcc));
}

TEST(WalkwaySeries, AStepWithoutAPartnerGivesItsOwnPeak) {
  // Two steps: step 0's partner (step 2) was not found and adds nothing.
  const TDrawnWalk walk(200, {WalkStep(0, 0), WalkStep(1, 55)});
  TDrResults r;
  ASSERT_EQ(r.Calculate(walk.Input()), 1);
  ASSERT_EQ(r.StepCount, 2);
  const std::vector<TDrResultRec> step1 = WholeWalkSeries(r, 1, 1.0f);
  // Step 1 needs more than two steps for a partner, so here its peak stays its own StepPeak.
  EXPECT_FLOAT_EQ(step1[60].F1, r.ImageResults[60].StepPeak[1]) << "no partner for step 1";
  const std::vector<TDrResultRec> step0 = WholeWalkSeries(r, 0, 1.0f);
  EXPECT_FLOAT_EQ(step0[10].F0, r.ImageResults[10].StepSurface[0]);
  // Image 150 lies after both steps, which end at images 67 and 122, so surface, peak and force
  // must all be exactly 0.
  EXPECT_EQ(step0[150].F0, 0) << "step 0 is off the plate by then";
  EXPECT_EQ(step0[150].F1, 0);
  EXPECT_EQ(step0[150].F5, 0);
}

TEST(WalkwaySeries, TheStepImagesRunFromItsFirstToItsEndImageBothIncluded) {
  const TDrawnWalk walk = FourStepWalk();
  const TDrResults r = FourSteps(walk);
  const std::vector<TDrResultRec> series = StepImageSeries(r, 1, 1.0f);
  // The bounds are read from the table instead of being written as numbers, so the test holds
  // whatever images the step timing finds.
  const int first = r.E[kWalkFirstImage + 1], end = r.E[kWalkEndImage + 1];
  ASSERT_EQ(series.size(), std::size_t(end - first + 1));
  // The sum of these records is that of the whole image, LoadSum, whereas OneImageRecord below
  // gives the sum of the step alone.
  EXPECT_FLOAT_EQ(series.front().F3, float(r.ImageResults[first].LoadSum));
  EXPECT_FLOAT_EQ(series.back().F3, float(r.ImageResults[end].LoadSum));
  // The image argument counts from the start of the recording, not from the start of the step,
  // hence first + 3.
  const TDrResultRec one = OneImageRecord(r, first + 3, 1);
  EXPECT_FLOAT_EQ(one.F0, r.ImageResults[first + 3].StepSurface[1]);
  EXPECT_FLOAT_EQ(one.F1, r.ImageResults[first + 3].StepPeak[1]);
  EXPECT_EQ(one.F4, 0) << "a one-image record has no time";
  EXPECT_EQ(one.F5, 0) << "nor a force";
}

TEST(WalkwaySeries, TheSummaryReadsLeftThenRightAngleIncluded) {
  for (const bool rightFirst : {false, true}) {
    const TDrawnWalk walk = FourStepWalk(rightFirst);
    TDrResults r = FourSteps(walk);
    ASSERT_EQ(r.FirstFoot, rightFirst ? 2 : 1);
    // Overwrites the angles after Calculate, so that the expected hundredths are known exactly.
    // Calculate must not run again before the checks.
    r.SetSingle(kWalkAngle, 12.34f);     // step 0
    r.SetSingle(kWalkAngle + 1, -3.21f);  // step 1
    const std::vector<int32_t> summary = WalkSummary(r);
    // Eight pairs make 16 values, and the two angles bring them to 18.
    ASSERT_EQ(summary.size(), 18u);
    // Calculate has already put the pairs in left, right order, so the summary must copy them
    // unchanged for either first foot. Entry 15 is the second half of the last pair, 47 and 48.
    EXPECT_EQ(summary[0], r.E[26]);
    EXPECT_EQ(summary[15], r.E[48]);
    // Step 0 is the left foot only when the walk began on the left.
    EXPECT_EQ(summary[16], rightFirst ? -321 : 1234) << "left angle, right first " << rightFirst;
    EXPECT_EQ(summary[17], rightFirst ? 1234 : -321);
    r.SetSingle(kWalkSpeed, 1.2345f);
    r.SetSingle(kWalkCadence, 109.0909f);
    // 1.2345 x 100 is 123.45 and rounds to 123; 109.0909 x 100 rounds to 10909.
    EXPECT_EQ(SpeedAndCadence(r), (std::vector<int32_t>{123, 10909}));
  }
}

TEST(WalkwaySeries, RatiosEndWithTheSumsOverTheRecordsLessOne) {
  // The values fill F0 to F5 in order, so the last number of each record is its force.
  const std::vector<TDrResultRec> side0 = {{2, 4, 6, 0, 0, 8}, {3, 3, 3, 0, 0, 3}, {1, 1, 1, 0, 0, 1}};
  const std::vector<TDrResultRec> side1 = {{1, 2, 3, 0, 0, 4}, {1, 0, 1, 0, 0, 3}, {0, 0, 0, 0, 0, 0}};
  const std::vector<TDrResultRec> ratios = SideRatios(side0, side1);
  ASSERT_EQ(ratios.size(), 4u);
  EXPECT_FLOAT_EQ(ratios[1].F0, 3);
  EXPECT_EQ(ratios[1].F1, 0) << "a side 1 of 0 gives 0";
  EXPECT_EQ(ratios[2].F5, 0);
  // The three ratios of F0 are 2/1, 3/1 and 0 for the zero divisor. Their sum 5 is divided by 2,
  // not 3, which gives 2.5.
  EXPECT_FLOAT_EQ(ratios[3].F0, (2 + 3 + 0) / 2.0f);
  EXPECT_FLOAT_EQ(ratios[3].F5, (2 + 1 + 0) / 2.0f);
  // With a single record the divisor would be 0, so no closing record may be added.
  EXPECT_EQ(SideRatios({side0[0]}, {side1[0]}).size(), 1u) << "one record, no mean";

  const std::vector<TDrResultRec> differences = SideDifferences(side0, side1);
  // Unlike the ratios, the differences get no closing record.
  ASSERT_EQ(differences.size(), 3u);
  EXPECT_FLOAT_EQ(differences[0].F2, 3);
  EXPECT_FLOAT_EQ(differences[0].F5, 4);
}

}  // namespace
}  // namespace vardbox
