/*
 * Checks how TResults divides the load of an image: above and below a line with ComputeDetail, and
 * to the two sides of a step's centre with ComputeMedial and MedialSide. The tests load a few
 * sensors of a TAcqui by hand, or only set its centres, and compare the parts with figures worked
 * out from them. The medial tests need centres in the acquisition's Results, which CalcResults
 * sets in the MedialSplit fixture and the last test writes itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/foot_results.h"
#include "acquisition/tests/foot_fixture.h"
#include "settings/current_measure.h"

namespace vardbox::testing {
namespace {

struct Sensor {
  int column, line;
  uint8_t value;
};

using ComputeDetailTest = FootTest;
using MedialSideTest = FootTest;

TEST_F(ComputeDetailTest, SplitsTheLoadAboveAndBelowTheLine) {
  Units.SurfaceFactor = 0.5f;
  const std::vector<Sensor> spread = {{0, 0, 100}, {0, 2, 100}, {1, 2, 100}, {2, 3, 100}};
  const struct {
    std::string name;
    std::vector<Sensor> sensors;
    int part;
    TRepartResult upper, lower;  // Surface, LoadShare, PartShare
  } cases[] = {
      {"the whole width", spread, 0, {0.5f, 25, 25}, {1.5f, 75, 75}},
      {"the left half", spread, 1, {0.5f, 25, 100.0f / 3}, {1, 50, 100 - 100.0f / 3}},
      {"the right half, its upper part empty", spread, 2, {0, 0, 0}, {0.5f, 25, 100}},
      {"an upper share of 0", {{0, 2, 100}, {1, 3, 100}}, 0, {0, 0, 0}, {1, 100, 100}},
      {"an empty image", {}, 0, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAcqui a;
    Shape(a, 4, 4, 0, 1);
    for (const Sensor& s : c.sensors) Set(a, 0, s.column, s.line, s.value);
    TResults r(a, CurrentMeasureSettings());
    // Starting from 9 shows that an empty part is written as 0 and not left as it came in.
    TRepartResult upper{9, 9, 9}, lower{9, 9, 9};
    EXPECT_EQ(r.ComputeDetail(0, c.part, upper, lower, 2, 4, 4), -1);
    EXPECT_FLOAT_EQ(upper.Surface, c.upper.Surface);
    EXPECT_FLOAT_EQ(upper.LoadShare, c.upper.LoadShare);
    EXPECT_FLOAT_EQ(upper.PartShare, c.upper.PartShare);
    EXPECT_FLOAT_EQ(lower.Surface, c.lower.Surface);
    EXPECT_FLOAT_EQ(lower.LoadShare, c.lower.LoadShare);
    EXPECT_FLOAT_EQ(lower.PartShare, c.lower.PartShare);
  }
}

// A two-feet step of one image a foot on 6 x 4 sensors: the left foot's three sensors
// centred on column 2, the right foot's on column 4, all on line 0.
class MedialSplit : public FootTest {
 protected:
  MedialSplit() {
    Shape(a, 6, 4, 1, 2);  // 7.62 mm, 70 kg
    Set(a, 0, 1, 0, 50);
    Set(a, 0, 2, 0, 100);
    Set(a, 0, 3, 0, 50);
    Set(a, 1, 3, 0, 50);
    Set(a, 1, 4, 0, 100);
    Set(a, 1, 5, 0, 50);
    a.BuildMaxImages();
    a.CalcResults(CurrentMeasureSettings());
  }
  TAcqui a;
};

TEST_F(MedialSplit, SensorsGoToTheSideOfTheStepsCentre) {
  // The sums below rest on these centres, the load-weighted mean columns: (1 x 50 + 2 x 100 + 3 x
  // 50) / 200 = 2 on the left.
  ASSERT_EQ(a.Results[0].Centre.X, 2);
  ASSERT_EQ(a.Results[1].Centre.X, 4);
  const double sensor = 0.580644;  // cm²
  // The centre's own column goes with the column right of it: 100 + 50 make part 2 on the left
  // foot and part 1 on the right.
  const struct {
    int side, image;
    int64_t sum1, sum2;
    uint8_t peak1, peak2;
    int count1, count2;
  } cases[] = {
      // Left foot: the column left of the centre is part 1.
      {1, 2, 50, 150, 50, 100, 1, 2},
      // Right foot: the column left of the centre is part 2.
      {2, 3, 150, 50, 100, 50, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    TResults r(a, CurrentMeasureSettings());
    r.ComputeMedial(c.image, c.side, 1, 4);
    EXPECT_TRUE(r.Computed);
    EXPECT_NEAR(r.WeightPressure, 120555.8, 0.1);
    EXPECT_EQ(r.LoadSum, c.sum1);
    EXPECT_EQ(r.LoadSum2, c.sum2);
    EXPECT_EQ(r.Surface, 1);  // 0.58 or 1.16 cm², rounded
    EXPECT_EQ(r.Surface2, 1);
    const double mean1 = 70 * c.sum1 * 1000 / (c.count1 * sensor);
    const double mean2 = 70 * c.sum2 * 1000 / (c.count2 * sensor);
    EXPECT_NEAR(r.MeanAcc, mean1, mean1 * 1e-6);
    EXPECT_NEAR(r.MeanAcc2, mean2, mean2 * 1e-6);
    EXPECT_NEAR(r.PeakAcc, mean1 * c.peak1 * c.count1 / c.sum1, mean1 * 1e-6);
    EXPECT_NEAR(r.PeakAcc2, mean2 * c.peak2 * c.count2 / c.sum2, mean2 * 1e-6);
  }
}

TEST_F(MedialSplit, LinesOutsideTheRangeAreLeftOut) {
  TResults r(a, CurrentMeasureSettings());
  r.MeanAcc = r.PeakAcc2 = 5;
  r.ComputeMedial(2, 1, 2, 3);
  EXPECT_TRUE(r.Computed);
  EXPECT_EQ(r.LoadSum + r.LoadSum2, 0);
  EXPECT_EQ(r.Surface + r.Surface2, 0);
  EXPECT_EQ(r.MeanAcc, 0);
  EXPECT_EQ(r.PeakAcc2, 0);
}

TEST_F(MedialSideTest, TheNearestCentreOfTheSideDecides) {
  TAcqui a;
  Shape(a, 10, 10, 1, 4, 1.0f);  // the search bound: 10 columns x 1 mm
  a.Results.assign(4, TResults(a, CurrentMeasureSettings()));
  a.Results[0].Centre = {true, 0, 0};  // X 0: not a centre
  a.Results[1].Centre = {true, 3, 5};
  a.Results[2].Centre = {true, 6, 2};
  a.Results[3].Centre = {true, 8, 8};
  const struct {
    std::string name;
    float pitch;
    int side, column, line, part;
  } cases[] = {
      {"left foot, right of its centre", 1, 1, 4, 5, 2},
      {"left foot, left of its centre", 1, 1, 2, 5, 1},
      {"a centre at X 0 is passed over", 1, 1, 0, 0, 1},
      {"right foot, right of the nearer centre", 1, 2, 7, 3, 1},
      {"right foot, left of the nearer centre", 1, 2, 7, 7, 2},
      {"the first of two nearest centres", 1, 2, 7, 5, 1},
      {"none within the bound: the side's first image", 0.2f, 2, 7, 6, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    a.Plate.DimCapX = c.pitch;
    EXPECT_EQ(TResults(a, CurrentMeasureSettings()).MedialSide(c.side, c.column, c.line), c.part);
  }
}

}  // namespace
}  // namespace vardbox::testing
