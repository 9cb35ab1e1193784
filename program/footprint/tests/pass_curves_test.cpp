// The walkway passes as curves: the values read from the records, the means of passes of
// unequal length, and the typical pass.
#include <gtest/gtest.h>

#include "footprint/pass_curves.h"

namespace vard99::testing {
namespace {

// Checks how recorded walkway passes become curves and how one pass is picked to stand for the
// rest. A curve is one field read from successive records; means, sums and deviations are then
// taken point by point, with their own rules where lengths differ. The choice of the typical pass
// builds on such deviations, adding those of the left and right curves from one shared reference.
TEST(PassCurves, EachQuantityReadsItsPositionAndTheMaximumImageIsLeftOut) {
  // Each field has its own tens digit, so a quantity read from the wrong position shows at once.
  // The last record is dropped whatever it holds, so three records give two points.
  TDrResultList records;
  records.emplace_back(TDrResultRec{10, 20, 30, 40, 50, 60});
  records.emplace_back(TDrResultRec{11, 21, 31, 41, 51, 61});
  records.emplace_back(TDrResultRec{99, 99, 99, 99, 99, 99});  // the maximum image
  const std::pair<PassQuantity, PassCurve> cases[] = {{PassQuantity::Force, {60, 61}},
                                                      {PassQuantity::Surface, {10, 11}},
                                                      {PassQuantity::Pmax, {20, 21}},
                                                      {PassQuantity::Pmoy, {30, 31}}};
  for (const auto& [quantity, expected] : cases)
    EXPECT_EQ(PassCurveOf(records, quantity), expected) << int(quantity);
  EXPECT_TRUE(PassCurveOf({}, PassQuantity::Force).empty());
}

TEST(PassCurves, UnequalPassesAverageWhereTheyReachAndDeviateOverCommonPoints) {
  const PassCurve a{2, 4, 6}, b{4, 8};
  // Each point is divided by the number of passes that reach it: (2 + 4) / 2 = 3, (4 + 8) / 2 = 6,
  // then 6 alone.
  EXPECT_EQ(MeanCurve({&a, &b}), (PassCurve{3, 6, 6})) << "the longer pass alone makes the tail";
  EXPECT_EQ(SumCurve(a, b), (PassCurve{6, 12, 6}));
  EXPECT_DOUBLE_EQ(Deviation(PassCurve{5, 5, 5}, b), 1 + 3) << "the point b lacks is not counted";
  EXPECT_DOUBLE_EQ(Deviation(PassCurve{1, 1}, PassCurve{2, 2, 9}), 2)
      << "past the reference: not counted";
  EXPECT_TRUE(MeanCurve({}).empty());
}

TEST(PassCurves, TheTypicalPassIsTheNearestNonZeroSumTheLowerOnEqualSums) {
  struct Case {
    const char* name;
    PassCurve reference;
    std::vector<PassCurve> left, right;
    int chosen;
  };
  // A pass's sum is its left deviation plus its right one. In the equal case both are 2 + 0, so
  // index 0 stays. In the rounded case 1.4 and 1.2 both become 1, so the lower pass wins although
  // the second is nearer. A sum of 0 is skipped, and -1 is returned when no other is left.
  const Case cases[] = {
      {"one pass is chosen outright", {100}, {{1}}, {{1}}, 0},
      {"the second pass nearer", {10, 10}, {{0, 0}, {8, 8}}, {{0, 0}, {9, 9}}, 1},
      {"equal sums: the lower pass", {10}, {{8}, {12}}, {{10}, {10}}, 0},
      {"a pass lying on the reference is passed over", {10}, {{10}, {7}}, {{10}, {10}}, 1},
      {"sums rounded before they are compared", {10}, {{8.6}, {8.8}}, {{10}, {10}}, 0},
      {"every pass on the reference: none", {10}, {{10}, {10}}, {{10}, {10}}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(TypicalPass(c.reference, c.left, c.right), c.chosen) << c.name;
}

}  // namespace
}  // namespace vard99::testing
