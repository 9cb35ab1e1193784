// The multi-step window's arithmetic: the steps each foot holds, their choice by the mean
// curve.
#include <gtest/gtest.h>

#include "footprint/step_slots.h"

namespace vard99::multistep {
namespace {

// Curves of `kind` all equal to `value` over `length` images.
StepCurves Flat(double value, std::size_t length = 3) {
  StepCurves c;
  // All the quantities get the same curve, so the result of a choice does not hang on which kind a
  // test asks for.
  for (Curve& curve : c) curve.assign(length, value);
  return c;
}

TEST(StepSlots, StepsFillTheirFootsSlotsAndAFullFootKeepsNoMore) {
  // Four slots a foot: left steps take 1 to 4 and right steps 5 to 8. Keep returns the slot used,
  // counted from 1, which leaves 0 free to mean refused.
  StepSlots s(4);
  EXPECT_EQ(s.Keep(kLeftFoot, 11, Flat(1)), 1);
  EXPECT_EQ(s.Keep(kLeftFoot, 12, Flat(1)), 2);
  EXPECT_EQ(s.Keep(kRightFoot, 21, Flat(1)), 5) << "the right foot's slots follow the left's";
  EXPECT_EQ(s.LeftCount(), 2);
  EXPECT_EQ(s.RightCount(), 1);
  EXPECT_TRUE(s.PairPossible());
  // With fewer than three steps there is no comparison with a mean: the foot's first step is taken
  // when none is chosen yet.
  s.AutoSelect(kLeftFoot, kForce);
  s.AutoSelect(kRightFoot, kForce);
  EXPECT_EQ(s.SelectedLeft(), 1) << "the first left step";
  EXPECT_EQ(s.SelectedRight(), 5);
  EXPECT_EQ(s.Keep(kLeftFoot, 13, Flat(1)), 3);
  EXPECT_EQ(s.Keep(kLeftFoot, 14, Flat(1)), 4);
  EXPECT_EQ(s.Keep(kLeftFoot, 15, Flat(1)), 0) << "a fifth left step is not kept";
  EXPECT_EQ(s.LeftCount(), 4);
  EXPECT_EQ(s.Key(4), 14);
  EXPECT_EQ(s.Key(9), 0) << "out of range";
}

TEST(StepSlots, DeletingAndMovingPackTheSlotsAndKeepTheChoiceSound) {
  StepSlots s(4);
  // Each curve holds its step's key as its value, so a curve left behind in a move would show.
  for (int32_t key : {21, 22, 23, 24}) s.Keep(kRightFoot, key, Flat(key));
  s.Keep(kLeftFoot, 11, Flat(1));
  // The third of four right steps goes to the left foot: the fourth becomes the third.
  EXPECT_EQ(s.Move(7), 2);
  // Key 23 leaves slot 7 for the first free left slot, behind 11. Key 24 moves up from 8 to 7, so
  // a foot's filled slots stay without gaps.
  EXPECT_EQ(s.Key(2), 23);
  EXPECT_EQ(s.Key(7), 24);
  EXPECT_EQ(s.Key(8), 0);
  EXPECT_EQ(s.Curves(kLeftFoot, 2)[kForce].front(), 23) << "its curves go with it";
  for (int32_t key : {12, 13}) s.Keep(kLeftFoot, key, Flat(1));
  EXPECT_EQ(s.Move(5), 0) << "the left foot is full";

  // Eight slots a foot here, so the right foot starts at 9.
  StepSlots one(8);
  one.Keep(kLeftFoot, 11, Flat(1));
  one.Keep(kRightFoot, 21, Flat(1));
  one.AutoSelect(kRightFoot, kForce);
  ASSERT_EQ(one.SelectedRight(), 9);
  EXPECT_TRUE(one.Remove(9));
  one.AutoSelect(kRightFoot, kForce);
  EXPECT_EQ(one.SelectedRight(), kNoSelection) << "the only right step deleted";
  EXPECT_FALSE(one.PairPossible());
  EXPECT_FALSE(one.PairChosen());
  EXPECT_FALSE(one.Remove(9)) << "an empty slot";
}

TEST(StepSlots, FromThreeStepsTheStepNearestTheMeanIsChosen) {
  struct Case {
    const char* what;
    std::vector<double> levels;
    int chosen;
  };
  // For 1, 4, 7, 9 the mean is 5.25. Over three images the sums are 12.75, 3.75, 5.25 and 11.25,
  // so slot 2 wins. For 2, 5, 8 the sums are 9, 0 and 9: the zero is skipped and the lower of the
  // equal two is taken.
  const Case cases[] = {
      {"four steps: the one nearest the mean", {1, 4, 7, 9}, 2},
      {"equal sums: the lower step", {1, 3, 5, 7}, 2},
      {"a step on the mean itself has no sum and is passed over", {2, 5, 8}, 1},
  };
  for (const Case& c : cases) {
    StepSlots s(8);
    for (double level : c.levels) s.Keep(kLeftFoot, int32_t(level * 10), Flat(level));
    s.AutoSelect(kLeftFoot, kSurface);
    EXPECT_EQ(s.SelectedLeft(), c.chosen) << c.what;
  }
  StepSlots chosen(8);
  chosen.Keep(kLeftFoot, 1, Flat(1));
  chosen.Keep(kLeftFoot, 2, Flat(2));
  chosen.Select(kLeftFoot, 2);
  chosen.AutoSelect(kLeftFoot, kForce);
  EXPECT_EQ(chosen.SelectedLeft(), 2) << "with two steps the user's choice stays";
}

TEST(NearestToMean, TheSmallestNonZeroDeviationFromTheMean) {
  const Curve a = {2, 4, 6}, b = {4, 8};
  EXPECT_DOUBLE_EQ(Deviation(MeanCurve({&a, &b}), b), 1 + 2);
  // The sums are 1 + 3 = 4 for a and 3 + 7 = 10 for b. The result is an index from 0, unlike the
  // slots, which count from 1.
  EXPECT_EQ(NearestToMean(Curve{1, 1}, {&a, &b}), 0);
}

TEST(StepForce, MeanPressureTimesSurfaceInTheUnitOfThePressure) {
  // The fields are surface, maximum pressure and mean pressure, in that order, as the curves below
  // show. The force uses the surface and the mean: 30 / 10 * 20 = 60. In unit 0 the pressure is
  // converted first, giving about 5.88.
  const StepPoint p{20.0f, 50.0f, 30.0f};
  EXPECT_DOUBLE_EQ(StepForce(p, 1), 30.0 / 10 * 20) << "kPa";
  EXPECT_DOUBLE_EQ(StepForce(p, 0), 30.0 * 0.09807 / 10 * 20) << "converted";
  const StepCurves c = CurvesOf({p, p}, 1);
  EXPECT_EQ(c[kSurface], (Curve{20, 20}));
  EXPECT_EQ(c[kPmax], (Curve{50, 50}));
  EXPECT_EQ(c[kPmoy], (Curve{30, 30}));
}

}  // namespace
}  // namespace vard99::multistep
