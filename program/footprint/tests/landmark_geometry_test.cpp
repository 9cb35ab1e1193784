// The landmark measurement's reference points, lines and results list.
#include <gtest/gtest.h>

#include "footprint/landmark_geometry.h"

namespace vard99 {
namespace {

// Landmark numbers count from 1 while the array counts from 0, so landmark n goes to index n - 1.
// Landmarks not listed keep the zero point.
Landmarks Placed(std::initializer_list<std::pair<int, LandmarkPoint>> points) {
  Landmarks l{};
  for (const auto& [n, p] : points) l[static_cast<size_t>(n - 1)] = p;
  return l;
}

TEST(LandmarkGeometry, ReferencePointsAreMiddlesRoundedHalfToEven) {
  const ReferencePoints r = References(Placed({{5, {101, 200}}, {8, {104, 300}}}));
  // The points chain, each taken from the rounded one before. M is the middle of P5 and P8, x
  // 102.5 to 102; H the middle of M and P8, 103; E the middle of M and H, x 102.5 to 102. Without
  // rounding in between, E would come out at 103.
  EXPECT_EQ(r.M, (LandmarkPoint{102, 250}));
  EXPECT_EQ(r.H, (LandmarkPoint{103, 275}));
  EXPECT_EQ(r.E, (LandmarkPoint{102, 262}));
}

TEST(LandmarkGeometry, LinesPerpendicularsAndCrossings) {
  const Line vertical = LineThrough({100, 100}, {100, 400});
  // Both points have x 100, so the run of zero is replaced by 0.001 and the slope becomes 300000
  // instead of a division by zero.
  EXPECT_DOUBLE_EQ(vertical.slope, 300 / 0.001) << "one x: a near-vertical line";
  const Line rising = LineThrough({0, 0}, {10, 10});
  const Line across = Perpendicular(rising, {10, 0});
  EXPECT_DOUBLE_EQ(across.slope, -1);
  EXPECT_DOUBLE_EQ(across.intercept, 10);
  EXPECT_EQ(Crossing(rising, across), (LandmarkPoint{5, 5}));
  EXPECT_EQ(Crossing(rising, rising).x, 1) << "parallel lines";
  // The perpendicular of a horizontal line would have an infinite slope; it is given slope 0
  // instead, so callers get a finite number.
  EXPECT_EQ(Perpendicular(LineThrough({0, 3}, {9, 3}), {4, 7}).slope, 0);
  const auto ends = LineEnds(rising, 150, 450);
  EXPECT_EQ(ends[0], (LandmarkPoint{150, 150}));
  EXPECT_EQ(ends[1], (LandmarkPoint{450, 450}));
}

std::vector<std::string> Lines(const Landmarks& l, int placed) {
  return LandmarkResultLines(l, placed, 600, "Résultats Pied Gauche", "Longueur", "cm");
}

TEST(LandmarkGeometry, TheListGrowsWithTheLandmarksPlaced) {
  Landmarks l{};
  for (int n = 1; n <= kLandmarkCount; ++n) l[static_cast<size_t>(n - 1)] = {100 + n, 20 * n};
  l[0] = {100, 100};
  l[2] = {100, 400};
  // The first length needs P3, so two landmarks give no measurement. With eight, six lengths
  // follow the title and the empty line.
  EXPECT_EQ(Lines(l, 2).size(), 2u) << "title and empty line";
  const auto eight = Lines(l, 8);
  ASSERT_EQ(eight.size(), 8u);
  EXPECT_EQ(eight[0], "Résultats Pied Gauche");
  EXPECT_EQ(eight[1], "");
  // P1 and P3 lie 300 apart, and 300 * 40 / 600 gives 20.0 cm.
  EXPECT_EQ(eight[2], "Longueur P1-P3: 20.0 cm");
  EXPECT_EQ(eight[7].substr(0, 15), "Longueur P8-P5:");
  EXPECT_EQ(Lines(l, 16).back().substr(0, 17), "Longueur P15-(E):");
  EXPECT_EQ(Lines(l, 17).back().substr(0, 17), "Longueur P16-(H):");
}

TEST(LandmarkGeometry, ASkippedLandmarkIsMeasuredFromTheOrigin) {
  const Landmarks l = Placed({{3, {300, 400}}});
  // P1 was never placed and stays at (0, 0), so the distance to (300, 400) is 500, or 33.3 cm
  // after scaling.
  EXPECT_FLOAT_EQ(LandmarkDistance(P(l, 1), P(l, 3), 600), 500 * 40.0f / 600);
  EXPECT_EQ(Lines(l, 3)[2], "Longueur P1-P3: 33.3 cm");
}

TEST(LandmarkGeometry, ModelPositionsAndLabelSidesFollowTheFoot) {
  EXPECT_EQ(ModelPosition(1, 1), (LandmarkPoint{37, 245}));
  EXPECT_EQ(ModelPosition(2, 17), (LandmarkPoint{66, 397}));
  EXPECT_EQ(ModelPosition(1, 18), (LandmarkPoint{}));
  EXPECT_TRUE(LabelOnTheLeft(1, 1));
  EXPECT_FALSE(LabelOnTheLeft(1, 3));
  EXPECT_FALSE(LabelOnTheLeft(2, 1));
  EXPECT_TRUE(LabelOnTheLeft(2, 3));
}

}  // namespace
}  // namespace vard99
