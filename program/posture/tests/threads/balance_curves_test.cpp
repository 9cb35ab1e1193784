// The live balance display's arithmetic: gauge values, each foot's statistics and the
// points one display pass appends.
#include <gtest/gtest.h>

#include <algorithm>

#include "posture/balance_curves.h"

namespace vard99 {
namespace {

TEST(BalanceArithmetic, GaugesShowTheNearestWholeLoadWithinTheirRange) {
  // Halves go to the even neighbour: 62.5 gives 62 but 63.5 gives 64, so adding 0.5 and cutting
  // would fail the first of these. The result is then held to 0..100, as -0.7 and 130 show.
  const struct {
    float load;
    int gauge;
  } cases[] = {{63.4f, 63}, {36.6f, 37}, {62.5f, 62}, {63.5f, 64}, {0, 0}, {100.4f, 100}, {-0.7f, 0}, {130, 100}};
  for (const auto& c : cases) EXPECT_EQ(GaugeValue(c.load), c.gauge) << c.load;
}

TEST(BalanceArithmetic, EachFootKeepsItsMaximumMeanAndMinimum) {
  // Without values the minimum stands at 100 and the maximum at 0, the opposite ends of the gauge
  // range, so the first value appended can replace both. Reset must bring back this same state.
  FootStatistics left;
  EXPECT_EQ(left.Min(), 100);
  EXPECT_EQ(left.Max(), 0);
  for (int value : {50, 60, 70}) left.Append(value);
  EXPECT_EQ(ShortestText(left.Max()), "70");
  EXPECT_EQ(left.Moy(), 60);
  EXPECT_EQ(ShortestText(left.Min()), "50");
  left.Append(61);  // 241 / 4 = 60.25
  EXPECT_EQ(left.Moy(), 60);
  left.Reset();
  EXPECT_EQ(left.Count(), 0);
  EXPECT_EQ(left.Min(), 100);
  EXPECT_EQ(left.Max(), 0);
  EXPECT_EQ(left.Moy(), 0);
}

TEST(BalanceArithmetic, APassAppendsEachReadingOnceAndSkipsAnEmptyPlate) {
  BalanceTake take;
  take.readings = {{63.4f, 36.6f}, {0, 0}, {50.2f, 49.8f}};
  // The {0, 0} reading is dropped, so the third reading becomes the second point; its 50.2 and
  // 49.8 both show as 50.
  const std::vector<BalancePoint> points = PassPoints(take);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].left, 63);
  EXPECT_EQ(points[0].right, 37);
  EXPECT_EQ(points[1].left, 50);
  EXPECT_EQ(points[1].right, 50);
  EXPECT_TRUE(PassPoints(BalanceTake{}).empty()) << "a pass without a new reading appends nothing";
}

TEST(BalanceArithmetic, ALongCurveIsDrawnByTheExtremesOfEachStretch) {
  EXPECT_EQ(EnvelopeIndices({5, 7, 6}, 10), (std::vector<size_t>{0, 1, 2})) << "short: every value";
  // Single-value peaks in an otherwise flat curve: taking values at a fixed step could miss them,
  // so each stretch must contribute its own extremes.
  std::vector<int> values(30000, 50);
  values[12345] = 90;
  values[20000] = 10;
  values.back() = 63;
  const std::vector<size_t> shown = EnvelopeIndices(values, 2000);
  EXPECT_LE(shown.size(), 2000u);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_NE(std::find(shown.begin(), shown.end(), 12345u), shown.end()) << "the highest value";
  EXPECT_NE(std::find(shown.begin(), shown.end(), 20000u), shown.end()) << "the lowest value";
  EXPECT_EQ(shown.back(), values.size() - 1) << "the last value";
}

}  // namespace
}  // namespace vard99
