// The lateral/medial index and differences of one foot, and the charts' shared range.
#include <gtest/gtest.h>

#include "footprint/lateral_index.h"

namespace vard99 {
namespace {

// The peak is last and optional, since the surface, force and mean pressure cases do not use it.
TMedialResult Part(float surface, float mean, float peak = 0) {
  TMedialResult r;
  r.Surface = surface;
  r.PMoy = mean;
  r.PMax = peak;
  return r;
}

TEST(LateralIndex, EachQuantityDividesTheLateralPartByTheMedialOneAndAZeroDivisorGivesZero) {
  struct Case {
    const char* what;
    int quantity;
    TMedialResult lateral, medial;
    int unit;
    double expected;
  } cases[] = {
      {"surfaces 12 over 8", kLatSurfaces, Part(12, 0), Part(8, 0), 1, 1.5},
      {"no medial surface", kLatSurfaces, Part(12, 0), Part(0, 0), 1, 0},
      {"forces in kPa", kLatForces, Part(12, 20), Part(8, 10), 1, 3},
      {"forces in g/cm²: the factor cancels", kLatForces, Part(12, 20), Part(8, 10), 0, 3},
      {"forces without medial pressure", kLatForces, Part(12, 20), Part(8, 0), 1, 0},
      {"mean pressures", kLatMeanPressures, Part(1, 30), Part(1, 20), 1, 1.5},
      {"peak pressures", kLatPeakPressures, Part(1, 0, 50), Part(1, 0, 25), 1, 2},
      {"no medial peak", kLatPeakPressures, Part(1, 0, 50), Part(1, 0, 0), 1, 0},
  };
  // A force is surface times mean pressure: 12 * 20 over 8 * 10 gives 240 / 80 = 3. The unit
  // factor stands on both sides of the division, so units 0 and 1 must agree.
  for (const Case& c : cases)
    EXPECT_NEAR(LateralIndex(c.quantity, c.lateral, c.medial, c.unit), c.expected, 1e-9) << c.what;
}

TEST(LateralIndex, DifferencesComeInSelectorOrderWithTheForceRuleOnEachSide) {
  const auto d = LateralDifferences(Part(12, 20, 40), Part(8, 10, 30), 1);
  // In unit 1 the mean pressure is divided by ten before it multiplies the surface: 24 - 8 = 16.
  // Unit 2 scales that same 16 by 0.09807, as the last check shows.
  EXPECT_DOUBLE_EQ(d[kLatForces], 12 * 2.0 - 8 * 1.0);
  EXPECT_DOUBLE_EQ(d[kLatSurfaces], 4);
  EXPECT_DOUBLE_EQ(d[kLatMeanPressures], 10);
  EXPECT_DOUBLE_EQ(d[kLatPeakPressures], 10);
  EXPECT_NEAR(LateralDifferences(Part(12, 20), Part(8, 10), 2)[kLatForces], 16 * 0.09807, 1e-9);
}

TEST(LateralIndex, AWalkwayIndexIsReadFromTheRecordBeforeTheImageAndAnEmptyListGivesZero) {
  std::vector<TDrResultRec> records(3);
  // The tens of each value tell the field and the units tell the record, so a wrong field or a
  // wrong record shows in the result.
  for (int i = 0; i < 3; ++i) records[static_cast<size_t>(i)] = {10.0f + i, 20.0f + i, 30.0f + i, 0, 0, 60.0f + i};
  // Images count from 1 and records from 0, so image 2 reads record 1, whose last field is 61. An
  // image past the end is held to the last record.
  EXPECT_EQ(WalkwayLateralIndex(kLatForces, records, 2), 61);
  EXPECT_EQ(WalkwayLateralIndex(kLatSurfaces, records, 1), 10);
  EXPECT_EQ(WalkwayLateralIndex(kLatMeanPressures, records, 99), 32) << "past the end: the last";
  EXPECT_EQ(WalkwayLateralIndex(kLatPeakPressures, records, 3), 22);
  EXPECT_EQ(WalkwayLateralIndex(kLatForces, {}, 5), 0);
}

TEST(LateralIndex, BothChartsShareOneRangeWithAUnitOfMargin) {
  // The lower minimum and the higher maximum are each widened by one: -2 - 1 = -3 and 9 + 1 = 10.
  // A missing second chart leaves the first one's range, widened the same way.
  const ValueRange r = SharedLateralRange(ValueRange{0, 5}, ValueRange{-2, 9});
  EXPECT_EQ(r.min, -3);
  EXPECT_EQ(r.max, 10);
  const ValueRange one = SharedLateralRange(ValueRange{1, 2}, std::nullopt);
  EXPECT_EQ(one.min, 0);
  EXPECT_EQ(one.max, 3);
}

}  // namespace
}  // namespace vard99
