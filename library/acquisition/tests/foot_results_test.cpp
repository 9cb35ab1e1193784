/*
 * Checks how loaded sensors become figures: a region's count, sum, centre, peak and pressures,
 * then the results of a whole recording and the maximum images stored after its recorded ones. The
 * region tests call TResults directly on one image, with regions counted from 1 and points from 0.
 * The recording tests go through TAcqui, where BuildMaxImages has to run before CalcResults if the
 * maximum images are to be measured. CalcResults also relates each load to the recording, through
 * its largest load or, for two feet, a load coefficient, so its pressures differ from those of a
 * direct call. Threshold and units are global and are read through CurrentMeasureSettings at each
 * call.
 */
#include "acquisition/foot_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/tests/foot_fixture.h"
#include "platform/prompt.h"
#include "settings/current_measure.h"

namespace vardbox::testing {
namespace {

using RegionMeasure = FootTest;
using CalcResultsTest = FootTest;
using BuildMaxImagesTest = FootTest;

TEST_F(RegionMeasure, OneSensorOfValueOneIsCountedButNotComputed) {
  TAcqui a;
  Shape(a, 4, 4, 0, 1);
  Set(a, 0, 2, 1, 1);
  TResults r(a, CurrentMeasureSettings());
  r.ComputeRect(0, 1, 1, 4, 4);
  // A region counts as computed from a load sum of 2 upwards; a sum of 1 still fills in the count,
  // the sum and the peak.
  EXPECT_FALSE(r.Computed);
  EXPECT_EQ(r.Surface, 1);
  EXPECT_EQ(r.LoadSum, 1);
  EXPECT_FALSE(r.Centre.Valid);
  EXPECT_TRUE(r.PeakPoint.Valid);
  EXPECT_EQ(r.PeakValue, 1);
}

TEST_F(RegionMeasure, ThreeSensorsGiveACentreAndKeepTheCountWithoutPressures) {
  TAcqui a;
  Shape(a, 4, 4, 0, 1);
  Set(a, 0, 1, 1, 100);
  Set(a, 0, 2, 1, 100);
  Set(a, 0, 3, 2, 100);
  TResults r(a, CurrentMeasureSettings());
  r.ComputeRect(0, 1, 1, 4, 4);
  EXPECT_TRUE(r.Computed);
  EXPECT_EQ(r.LoadSum, 300);
  // Four loaded sensors are needed before Surface turns into an area and pressures are worked out.
  // Below that it keeps the bare count, so its unit depends on how many sensors are loaded.
  EXPECT_EQ(r.Surface, 3) << "the count, not cm²";
  ASSERT_TRUE(r.Centre.Valid);
  EXPECT_FLOAT_EQ(r.Centre.X, 2.0f);  // (2 + 3 + 4) x 100 / 300 - 1
  EXPECT_FLOAT_EQ(r.Centre.Y, 4.0f / 3);
  EXPECT_EQ(r.MeanAcc, 0);
  EXPECT_EQ(r.PeakAcc, 0);
  EXPECT_EQ(r.WeightPressure, 0);
}

TEST_F(RegionMeasure, FourSensorsGiveSurfaceAndPressuresFromTheWeight) {
  TAcqui a;
  Shape(a, 4, 4, 0, 1);  // 7.62 mm, 70 kg
  Set(a, 0, 0, 0, 50);
  Set(a, 0, 1, 0, 200);
  Set(a, 0, 0, 1, 150);
  Set(a, 0, 3, 3, 100);
  TResults r(a, CurrentMeasureSettings());
  r.ComputeRect(0, 1, 1, 4, 4);
  ASSERT_TRUE(r.Computed);
  // s = 4 x 58.0644 mm² x 0.01 = 2.3226 cm²
  EXPECT_EQ(r.Surface, 2);
  EXPECT_NEAR(r.WeightPressure, 120555.8, 0.1);  // 70 kg x 100000 / 58.0644
  // These figures use the raw load of 500. The same four values in
  // TheLargestRecordedLoadCarriesTheWeight give 30138.95 before the unit factor, 500 times less,
  // because CalcResults divides by the largest recorded load. The mean uses the area of all four
  // sensors, the peak that of one.
  const double mean = 70 * 500000 / 2.322576, peak = 70000 * 200 / 0.580644;
  EXPECT_NEAR(r.MeanAcc, mean, mean * 1e-6);
  EXPECT_NEAR(r.PeakAcc, peak, peak * 1e-6);
  EXPECT_TRUE(r.PeakPoint.Valid);
  EXPECT_EQ(r.PeakPoint.X, 1);
  EXPECT_EQ(r.PeakPoint.Y, 0);
}

TEST_F(RegionMeasure, CountsOnlyTheRegionAndSensorsAboveTheThreshold) {
  SensorThreshold = 20;
  TAcqui a;
  Shape(a, 4, 4, 0, 1);
  Set(a, 0, 1, 1, 20);  // at the threshold: not loaded
  Set(a, 0, 2, 1, 30);
  Set(a, 0, 2, 2, 90);
  Set(a, 0, 0, 3, 90);  // outside the region
  TResults r(a, CurrentMeasureSettings());
  r.ComputeRect(0, 2, 2, 2, 3);  // lines 2-3, columns 2-4 (from 1)
  EXPECT_EQ(r.Surface, 2);
  EXPECT_EQ(r.LoadSum, 120);
  EXPECT_EQ(r.PeakValue, 90);
  // The peak is given in image coordinates, not relative to the region, where it would be 1, 1.
  EXPECT_EQ(r.PeakPoint.X, 2);
  EXPECT_EQ(r.PeakPoint.Y, 2);

  r.ComputeRect(0, 3, 3, 10, 10);  // past the image: clipped
  EXPECT_EQ(r.LoadSum, 90);
}

TEST_F(RegionMeasure, OnAPlateOfRealWidthTheThresholdHoldsInEveryBlockOfColumns) {
  // 50 columns: the line scans take sixteen columns at a time, then the last few alone.
  SensorThreshold = 20;
  TAcqui a;
  Shape(a, 50, 4, 0, 1);
  const struct {
    int column, line;
    uint8_t value;
  } sensors[] = {
      {0, 0, 20},  {5, 0, 21},  {15, 1, 19},  {16, 1, 20}, {16, 2, 200},
      {31, 2, 21}, {32, 3, 20}, {47, 3, 255}, {48, 0, 20}, {49, 1, 22},
  };
  for (const auto& s : sensors) Set(a, 0, s.column, s.line, s.value);
  // Regions by first column and column count (from 1): aligned on the blocks, and not.
  const struct {
    int firstColumn, columnCount;
  } regions[] = {{1, 50}, {17, 34}, {10, 41}, {6, 27}, {1, 16}};
  for (const auto& region : regions) {
    SCOPED_TRACE(::testing::Message()
                 << "columns " << region.firstColumn << " + " << region.columnCount);
    uint32_t count = 0, sum = 0, peak = 0;
    double columnMoment = 0, lineMoment = 0;
    for (const auto& s : sensors) {
      // Sensor columns count from 0 and regions from 1, hence the + 1. Region {6, 27} covers
      // columns 5 to 31 from 0 and so holds 21, 200 and 21: three sensors with a sum of 242.
      const bool inside = s.column + 1 >= region.firstColumn &&
                          s.column + 1 < region.firstColumn + region.columnCount;
      if (!inside || s.value <= 20) continue;  // only values above the threshold count
      ++count;
      sum += s.value;
      peak = std::max<uint32_t>(peak, s.value);
      columnMoment += static_cast<double>(s.value) * s.column;
      lineMoment += static_cast<double>(s.value) * s.line;
    }
    TResults r(a, CurrentMeasureSettings());
    r.ComputeRect(0, 1, region.firstColumn, 4, region.columnCount);
    EXPECT_EQ(r.LoadSum, static_cast<int32_t>(sum));
    EXPECT_EQ(r.PeakValue, peak);
    // Only regions {6, 27} and {1, 16}, with 3 and 1 loaded sensors, reach this check; from four
    // sensors on, Surface holds cm² and cannot be compared with the count.
    if (count < 4) {
      EXPECT_EQ(r.Surface, static_cast<int32_t>(count));
    }
    ASSERT_EQ(r.Computed, sum >= 2);
    if (r.Computed) {
      EXPECT_NEAR(r.Centre.X, columnMoment / sum, 1e-4);
      EXPECT_NEAR(r.Centre.Y, lineMoment / sum, 1e-4);
    }
  }
}

TEST_F(RegionMeasure, TheFirstLargestValueInLineOrderIsThePeak) {
  TAcqui a;
  Shape(a, 4, 4, 0, 1);
  Set(a, 0, 3, 1, 80);
  Set(a, 0, 0, 2, 80);
  Set(a, 0, 1, 1, 80);
  TResults r(a, CurrentMeasureSettings());
  r.ComputeRect(0, 1, 1, 4, 4);
  EXPECT_EQ(r.PeakPoint.X, 1);
  EXPECT_EQ(r.PeakPoint.Y, 1);
}

TEST_F(RegionMeasure, ComputeImageGivesTheHalfCentresAndTheWholeMeasure) {
  TAcqui a;
  // Half of 5 columns rounds down to 2, so the halves are columns 0-1 and 2-3. The 200 in column 4
  // counts only in the whole measure: 40 + 40 + 200 = 280.
  Shape(a, 5, 2, 0, 1);  // the odd fifth column belongs to neither half
  Set(a, 0, 0, 0, 10);
  Set(a, 0, 1, 1, 30);
  Set(a, 0, 3, 0, 40);
  Set(a, 0, 4, 1, 200);
  TResults r(a, CurrentMeasureSettings());
  r.ComputeImage(0);
  ASSERT_TRUE(r.LeftCentre.Valid);
  EXPECT_FLOAT_EQ(r.LeftCentre.X, (10 * 1 + 30 * 2) / 40.0f - 1);
  EXPECT_FLOAT_EQ(r.LeftCentre.Y, (10 * 1 + 30 * 2) / 40.0f - 1);
  ASSERT_TRUE(r.RightCentre.Valid);
  EXPECT_FLOAT_EQ(r.RightCentre.X, 3);
  EXPECT_FLOAT_EQ(r.RightCentre.Y, 0);
  EXPECT_EQ(r.LoadSum, 280);
  EXPECT_EQ(r.Surface, 2) << "4 x 0.580644 cm² rounded";
  EXPECT_EQ(r.PeakValue, 200);
  EXPECT_EQ(r.PeakPoint.X, 4);

  const TMeasureSettings measure = CurrentMeasureSettings();
  // Separate objects are needed, since each measure overwrites the sums of the one before.
  TResults whole(a, measure), left(a, measure), right(a, measure);
  whole.ComputeRect(0, 1, 1, 2, 5);
  left.ComputeLeftHalf(0);
  right.ComputeRightHalf(0);
  EXPECT_EQ(whole.Centre.X, r.Centre.X);
  EXPECT_EQ(whole.MeanAcc, r.MeanAcc);
  EXPECT_EQ(left.LoadSum, 40);
  EXPECT_EQ(right.LoadSum, 40);
}

TEST_F(RegionMeasure, ComputePartWritesTheChosenCentreOrMarksItInvalid) {
  TAcqui a;
  Shape(a, 4, 4, 0, 1);
  Set(a, 0, 2, 3, 50);
  TResults r(a, CurrentMeasureSettings());
  // The second argument, 2, sends the centre to RightCentre and leaves Centre alone. The later
  // call on the first two lines must clear RightCentre, so that no centre from an earlier region
  // remains.
  r.ComputePart(0, 2, 1, 1, 4, 4);
  EXPECT_TRUE(r.RightCentre.Valid);
  EXPECT_EQ(r.RightCentre.X, 2);
  EXPECT_EQ(r.RightCentre.Y, 3);
  EXPECT_FALSE(r.Centre.Valid);
  r.ComputePart(0, 2, 1, 1, 2, 4);  // nothing loaded there
  EXPECT_FALSE(r.RightCentre.Valid);
}

TEST_F(RegionMeasure, APeakBelowTheThresholdBecomesZeroAtTheOrigin) {
  SensorThreshold = 10;
  TAcqui a;
  Shape(a, 4, 4, 0, 1);
  Set(a, 0, 3, 3, 9);
  TResults r(a, CurrentMeasureSettings());
  r.ComputePeak(0, 1, 1, 4, 4);
  EXPECT_EQ(r.PeakValue, 0);
  EXPECT_TRUE(r.PeakPoint.Valid);
  EXPECT_EQ(r.PeakPoint.X, 0);
  EXPECT_EQ(r.PeakPoint.Y, 0);
  // The peak accepts a value equal to the threshold, whereas the count and load sum need one above
  // it. A region can thus have a peak of 10 and no loaded sensor.
  Set(a, 0, 2, 1, 10);  // unloaded, but at the threshold
  r.ComputePeak(0, 1, 1, 4, 4);
  EXPECT_EQ(r.PeakValue, 10);
  EXPECT_EQ(r.PeakPoint.X, 2);
  EXPECT_EQ(r.PeakPoint.Y, 1);
}

TEST_F(CalcResultsTest, MakesOneResultPerImageAndMaximumImageOfTheType) {
  const struct {
    uint8_t type;
    std::size_t results;
  } cases[] = {{0, 3}, {1, 5}, {2, 4}, {3, 3}, {4, 4}, {6, 3}};
  // The expected sizes are the three recorded images plus the type's maximum images: two for type
  // 1, one for types 2 and 4, none for types 0, 3 and 6.
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.type});
    TAcqui a;
    Shape(a, 4, 4, c.type, 3);
    a.CalcResults(CurrentMeasureSettings());
    EXPECT_EQ(a.Results.size(), c.results);
    // The largest load never falls below 1 here, which keeps it usable as a divisor. MaxLoadImage
    // counts from 1, so 0 means that no image was loaded.
    EXPECT_EQ(a.MaxLoadSum, 1) << "all images empty";
    EXPECT_EQ(a.MaxLoadImage, 0);
  }
}

TEST_F(CalcResultsTest, AWalkwayGetsNoResults) {
  TAcqui a;
  Shape(a, 4, 4, 5, 3);
  // A loaded sensor shows that it is the type, not an empty recording, that leaves the results
  // out. The largest load then stays 0 instead of 1.
  Set(a, 1, 1, 1, 100);
  a.CalcResults(CurrentMeasureSettings());
  EXPECT_TRUE(a.Results.empty());
  EXPECT_EQ(a.MaxLoadSum, 0);
}

TEST_F(CalcResultsTest, TheLargestRecordedLoadCarriesTheWeight) {
  TAcqui a;
  Shape(a, 4, 4, 2, 3);  // 7.62 mm, 70 kg; a timed sequence with its maximum image
  const uint8_t values[3][4] = {{10, 10, 10, 10}, {50, 200, 150, 100}, {20, 20, 20, 20}};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 4; ++i) Set(a, k, i, k, values[k][i]);
  a.BuildMaxImages();
  // The factor has to be changed before CurrentMeasureSettings is called on the next line, as the
  // settings passed in carry the units.
  Units.PressureFactor = 0.5f;
  a.CalcResults(CurrentMeasureSettings());
  EXPECT_EQ(a.MaxLoadImage, 2);
  EXPECT_EQ(a.MaxLoadSum, 500) << "the maximum image is not a recorded image";
  EXPECT_EQ(a.Results[3].LoadSum, 620);
  const TResults& r = a.Results[1];
  // 70 kg over 2.3226 cm², then 200 / 125 of it at the peak, in the unit now current.
  EXPECT_NEAR(r.MeanAcc, 30138.95 * 0.5, 0.1);
  EXPECT_NEAR(r.PeakAcc, 48222.32 * 0.5, 0.1);
  // Image 0 loads the same area with 40 of the 500, so it gets 40 / 500 of the mean.
  EXPECT_NEAR(a.Results[0].MeanAcc, 30138.95 * 40 / 500 * 0.5, 0.1);
}

// A two-feet recording of 200 images on 2 x 2 sensors; the load series holds the sums
// of images 51 to 100.
class DynamicLoad : public FootTest {
 protected:
  DynamicLoad() {
    Shape(a, 2, 2, 1, 200);
    for (int k = 0; k < 200; ++k) Load(k, 400);
  }
  // Spreads `sum` over the four sensors of image k.
  void Load(int k, int sum) {
    // Each sensor gets a quarter of the sum as one byte, so sums must be multiples of 4 and at
    // most 1020 to be stored in full.
    for (int i = 0; i < 4; ++i) Set(a, k, i % 2, i / 2, static_cast<uint8_t>(sum / 4));
  }
  TAcqui a;
};

TEST_F(DynamicLoad, TheCoefficientComesFromTheSeriesAsItIsReplaced) {
  const struct {
    std::string name;
    std::vector<int> series;  // sums of images 51.. ; the rest of the quarter empty
    float coefficient;
  } cases[] = {
      // A level c replaces entries into steps of 0 and c: Poids / c.
      {"an even non-zero load", std::vector<int>(50, 400), 70.0f / 400},
      {"no load at all in the quarter", {}, 0.009f},
      // 0, 0, 40, 40: entry 2 becomes 0, so entry 3 sees |40² - 40²| and becomes 0;
      // on the entries as recorded it would have been 40.
      {"a step that the replaced entries cancel", {0, 0, 40, 40}, 0.009f},
      // 12, 0, 20: entry 2 becomes round(sqrt(|8² - 20²|)) = 18, entry 3 round(sqrt(|0 - 18²|)).
      {"a step from the two before it", {12, 0, 20}, 70.0f / 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k = 51; k <= 100; ++k) {
      const std::size_t i = static_cast<std::size_t>(k - 51);
      // Every image of the quarter is rewritten, because the cases share one recording and would
      // otherwise keep the previous loads. The other 150 images stay at 400, so the cases without
      // a step also show that only images 51 to 100 are read.
      Load(k, i < c.series.size() ? c.series[i] : 0);
    }
    a.CalcResults(CurrentMeasureSettings());
    EXPECT_FLOAT_EQ(a.DynLoadCoef, c.coefficient);
  }
}

TEST_F(DynamicLoad, MeanPressuresFollowTheCoefficient) {
  Units.PressureFactor = 2;
  a.BuildMaxImages();
  a.CalcResults(CurrentMeasureSettings());
  ASSERT_FLOAT_EQ(a.DynLoadCoef, 70.0f / 400);
  // 400 x 0.175 / 2 cm² x 1000 x 2
  EXPECT_NEAR(a.Results[10].MeanAcc, 70000, 0.01);
  // The peak uses the exact area of one sensor, while the mean above divides by the rounded
  // surface of 2 cm². Under this even load the peak, about 60278, is therefore lower than the
  // mean.
  EXPECT_NEAR(a.Results[10].PeakAcc, 70000 * 100 / 0.580644 / 400 * 2, 1);
  EXPECT_TRUE(a.Results[200].LeftUpperCentre.Valid) << "axis points of the left maximum image";
  EXPECT_TRUE(a.Results[201].LeftUpperCentre.Valid) << "and of the right one";
}

TEST_F(CalcResultsTest, TheLastMaximumImageGetsItsAxisPointsExceptOnWalkwayPlates) {
  for (int32_t model : {9, 12}) {
    TAcqui a;
    Shape(a, 4, 4, 2, 1);
    a.Plate.Model = PlateModelOf(model);
    // The load lies in the upper left quadrant, without which LeftUpperCentre would be invalid for
    // both models and the test would show nothing.
    Set(a, 0, 0, 0, 100);
    a.BuildMaxImages();
    a.CalcResults(CurrentMeasureSettings());
    EXPECT_EQ(a.Results[1].LeftUpperCentre.Valid, model == 9) << model;
    EXPECT_FALSE(a.Results[0].LeftUpperCentre.Valid) << "recorded images have none";
  }
}

TEST_F(CalcResultsTest, ResultsAreRebuiltFromScratch) {
  TAcqui a;
  Shape(a, 4, 4, 0, 1);
  Set(a, 0, 1, 1, 100);
  a.CalcResults(CurrentMeasureSettings());
  Set(a, 0, 1, 1, 0);
  a.CalcResults(CurrentMeasureSettings());
  // The second run must replace the first: one result and not two, and a largest load back at 1
  // instead of 100.
  ASSERT_EQ(a.Results.size(), 1u);
  EXPECT_FALSE(a.Results[0].Computed);
  EXPECT_EQ(a.MaxLoadSum, 1);
}

TEST_F(BuildMaxImagesTest, TwoFeetGetTheMaximumOfEachHalfOfTheImages) {
  TAcqui a;
  Shape(a, 2, 1, 1, 5);  // 5 images: the left foot 0-1, the right foot 2-3; image 4 in neither
  const uint8_t images[5][2] = {{1, 9}, {7, 2}, {3, 4}, {5, 1}, {99, 99}};
  for (int k = 0; k < 5; ++k)
    for (int c = 0; c < 2; ++c) Set(a, k, c, 0, images[k][c]);
  a.BuildMaxImages();
  // The two maxima start after 5 images x 2 sensors = 10 bytes, left foot first: 7 and 9 from
  // images 0-1, then 5 and 4 from images 2-3. A 99 here would mean that the odd last image had
  // been included.
  EXPECT_EQ(std::vector<uint8_t>(a.Images.begin() + 10, a.Images.end()),
            (std::vector<uint8_t>{7, 9, 5, 4}));
}

TEST_F(BuildMaxImagesTest, OtherTypesGetTheMaximumOfAllImagesWhereTheStoreHasRoom) {
  const struct {
    uint8_t type;
    std::vector<uint8_t> after;  // the stream after the three recorded images
  } cases[] = {{0, {}}, {2, {8, 6}}, {3, {}}, {4, {8, 6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.type});
    TAcqui a;
    Shape(a, 2, 1, c.type, 3);
    const uint8_t images[3][2] = {{1, 6}, {8, 2}, {3, 4}};
    for (int k = 0; k < 3; ++k)
      for (int col = 0; col < 2; ++col) Set(a, k, col, 0, images[k][col]);
    a.BuildMaxImages();
    // The maximum is taken sensor by sensor, so 8 comes from image 1 and 6 from image 0. For types
    // 0 and 3 the stream ends with the recorded images, and nothing may be appended.
    EXPECT_EQ(std::vector<uint8_t>(a.Images.begin() + 6, a.Images.end()), c.after);
  }
  TAcqui zero;
  Shape(zero, 2, 1, 0, 1);
  // Here the stream does have room after its one image of 2 sensors. A maximum image would put a
  // second 5 at index 2, so the zeros show that the type decides, not the space.
  zero.Images.resize(4, 0);  // a static acquisition has no maximum image, room or not
  Set(zero, 0, 0, 0, 5);
  zero.BuildMaxImages();
  EXPECT_EQ(zero.Images, (std::vector<uint8_t>{5, 0, 0, 0}));
}

}  // namespace
}  // namespace vardbox::testing
