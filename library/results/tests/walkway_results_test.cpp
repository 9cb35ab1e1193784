// The walk's steps, their timing and the spatio-temporal pairs, on walks drawn as
// rectangles (10 ms an image, sensors of 7.62 mm).
#include <gtest/gtest.h>

#include <vector>

#include "results/tests/walkway_fixture.h"
#include "results/walkway_results.h"

namespace vardbox {
namespace {

using testing::TDrawnWalk;
using testing::TFootprint;
using testing::WalkStep;

// Steps starting at images 0, 50, 110 and 160: step times of 500 then 600 ms.
constexpr int kStarts[] = {0, 50, 110, 160};

// At most four steps can be asked for, since kStarts has four entries. A footprint stays loaded
// for 68 images, so the last one ends at image 228, well within the 300.
TDrawnWalk Walk(int steps, bool rightFirst = false) {
  std::vector<TFootprint> feet;
  for (int k = 0; k < steps; ++k) feet.push_back(WalkStep(k, kStarts[k], rightFirst));
  return TDrawnWalk(300, feet);
}

TEST(WalkwayResults, FourStepsGiveTheWalksTimesLengthsAndCadence) {
  const TDrawnWalk walk = Walk(4);
  TDrResults r;
  ASSERT_EQ(r.Calculate(walk.Input()), 1);
  EXPECT_EQ(r.StepCount, 4);
  EXPECT_EQ(r.FirstFoot, 1);
  EXPECT_EQ(r.MedianLine, 31);
  // E keeps four places for a step value whatever the step count: first columns from 0, last
  // columns from 4, first lines from 8, last lines from 12, first images from 16 and end images
  // from 20.
  const std::vector<int32_t> columns(r.E.begin(), r.E.begin() + 8);
  EXPECT_EQ(columns, (std::vector<int32_t>{6, 48, 90, 132, 31, 73, 115, 157}));
  const std::vector<int32_t> lines(r.E.begin() + 8, r.E.begin() + 16);
  EXPECT_EQ(lines, (std::vector<int32_t>{20, 36, 20, 36, 27, 43, 27, 43}));
  const std::vector<int32_t> images(r.E.begin() + 16, r.E.begin() + 24);
  EXPECT_EQ(images, (std::vector<int32_t>{0, 50, 110, 160, 68, 118, 178, 228}));
  // Left value, right value of each pair.
  const std::vector<std::pair<int, int32_t>> pairs = {
      {26, 500},  {27, 600},  {29, 1100}, {30, 1100}, {32, 420}, {33, 420},
      {35, 260},  {36, 260},  {38, 1180}, {39, 1280}, {41, 1780}, {42, 1780},
      {44, 320},  {45, 320},  {47, 640},  {48, 640}};
  // Times are image differences times 10 ms. E[29] runs from the start of step 0 to that of step
  // 2, 110 images; E[32] from the end of step 0 to the start of step 2, 110 - 68 = 42 images.
  // E[35] equals the two overlaps, 18 + 8 images. Lengths are columns times 7.62 mm: 42 columns
  // give 320 and 84 give 640.
  for (const auto& [entry, value] : pairs) EXPECT_EQ(r.E[entry], value) << "E[" << entry << "]";
  EXPECT_NEAR(r.Single(25), 120.0, 1e-3) << "cadence";
  // From column 6 to column 157 are 151 columns, covered in 228 images or 2280 ms; millimetres per
  // millisecond are metres per second, about 0.505.
  EXPECT_NEAR(r.Single(24), 151 * 7.62 / 2280, 1e-5) << "speed, m/s";
  EXPECT_EQ(r.ComputedFor, 1);
  // That is one entry more than the 300 recorded images, as many as the fixture's stream has with
  // its maximum image.
  EXPECT_EQ(r.ImageResults.size(), 301u);
  EXPECT_GT(r.WalkLoadSum, 0);
}

TEST(WalkwayResults, ARightFootFirstIsReportedLeftValueFirst) {
  TDrResults left, right;
  ASSERT_EQ(left.Calculate(Walk(4).Input()), 1);
  ASSERT_EQ(right.Calculate(Walk(4, true).Input()), 1);
  EXPECT_EQ(right.FirstFoot, 2);
  // Both walks have the same timing and columns and differ in the side that starts, so the two
  // values of a pair must trade places: E[26] becomes 600 and E[27] becomes 500.
  for (int pair = 26; pair <= 47; pair += 3) {
    EXPECT_EQ(right.E[pair], left.E[pair + 1]) << "E[" << pair << "]";
    EXPECT_EQ(right.E[pair + 1], left.E[pair]) << "E[" << pair + 1 << "]";
  }
}

TEST(WalkwayResults, ValuesNeedingAMissingStepAreZero) {
  struct Case {
    const char* name;
    int steps;
    std::vector<int> zero;      // entries that need a step the walk lacks
    std::vector<int> nonZero;
  };
  // A value is zero as soon as its later step is absent. E[26] needs steps 0 and 1, E[27] steps 1
  // and 2, E[29] steps 0 and 2, and E[30] steps 1 and 3, which is why three steps still leave
  // E[30] at zero.
  const std::vector<Case> cases = {
      {"one footprint", 1, {26, 27, 29, 30, 32, 33, 35, 36, 38, 39, 41, 42, 44, 45, 47, 48}, {}},
      {"two steps", 2, {27, 29, 30, 32, 33, 35, 36, 39, 41, 42, 45, 47, 48}, {26, 38, 44}},
      {"three steps", 3, {30, 33, 36, 42, 48}, {26, 27, 29, 32, 35, 38, 39, 41, 44, 45, 47}},
  };
  for (const Case& c : cases) {
    TDrResults r;
    ASSERT_EQ(r.Calculate(Walk(c.steps).Input()), 1) << c.name;
    EXPECT_EQ(r.StepCount, c.steps) << c.name;
    for (const int e : c.zero) EXPECT_EQ(r.E[e], 0) << c.name << ": E[" << e << "]";
    for (const int e : c.nonZero) EXPECT_GT(r.E[e], 0) << c.name << ": E[" << e << "]";
    if (c.steps == 1) {
      EXPECT_EQ(r.Single(25), 0.0f) << "no cadence with one step";
    }
  }
}

TEST(WalkwayResults, BandsOfLoadedColumnsMakeTheStepsWhenTheMiddleIsLoaded) {
  // Footprints over lines 10..50: the middle line and its neighbours are all loaded.
  const auto band = [](int first, int last) { return TFootprint{first, last, 10, 50, 0, 5}; };
  struct Case {
    const char* name;
    std::vector<TFootprint> feet;
    int steps;
    std::vector<int32_t> bounds;  // first and last column of each step
  };
  // The distance counts the unloaded columns in between: 30..39 are bridged, 30..41 are not. A
  // step found this way starts one column before its first loaded one, 9 for a band from 10, and a
  // band from column 0 has no column before it; the last column is the loaded one itself.
  const std::vector<Case> cases = {
      {"bands 10 apart are one step", {band(10, 29), band(40, 59)}, 1, {9, 59}},
      {"bands 12 apart are two steps", {band(10, 29), band(42, 61)}, 2, {9, 29, 41, 61}},
      {"7 loaded columns are no step", {band(10, 29), band(100, 106)}, 1, {9, 29}},
      {"a band from column 0 starts there", {band(0, 20)}, 1, {0, 20}},
  };
  for (const Case& c : cases) {
    const TDrawnWalk walk(5, c.feet);
    TDrResults r;
    r.DetectSteps(walk.Input());
    EXPECT_EQ(r.MedianLine, -1) << c.name;
    ASSERT_EQ(r.StepCount, c.steps) << c.name;
    for (int k = 0; k < c.steps; ++k) {
      EXPECT_EQ(r.E[k], c.bounds[2 * k]) << c.name;
      EXPECT_EQ(r.E[4 + k], c.bounds[2 * k + 1]) << c.name;
    }
  }
}

TEST(WalkwayResults, AStepOverFortyThreeColumnsGoesToTheBandsKeepingTheMiddleLine) {
  const TDrawnWalk walk(5, {{10, 60, 10, 25, 0, 5}, {80, 100, 35, 50, 0, 5}});
  TDrResults r;
  EXPECT_EQ(r.FindMedianLine(walk.Input()), -2);
  r.DetectSteps(walk.Input());
  EXPECT_EQ(r.MedianLine, 30);
  EXPECT_EQ(r.FirstFoot, 1);
  ASSERT_EQ(r.StepCount, 2);
  // The start at 9 instead of 10 shows that the bands made the steps.
  EXPECT_EQ(r.E[0], 9);
  EXPECT_EQ(r.E[4], 60);
  EXPECT_EQ(r.E[1], 79);
  EXPECT_EQ(r.E[5], 100);
  // Line ranges on either side of the middle line.
  EXPECT_EQ(r.E[8], 10);
  EXPECT_EQ(r.E[12], 25);
  EXPECT_EQ(r.E[9], 35);
  EXPECT_EQ(r.E[13], 50);
}

TEST(WalkwayResults, StaticAndAlreadyComputedRecordingsAreNotComputedAgain) {
  TDrawnWalk walk = Walk(2);
  TWalkInput in = walk.Input(7);
  in.Static = true;
  TDrResults r;
  EXPECT_EQ(r.Calculate(in), -1);
  EXPECT_EQ(r.ComputedFor, -1);
  in.Static = false;
  ASSERT_EQ(r.Calculate(in), 1);
  // A value no computation on this walk could give: if it outlasts the next call, that call
  // returned early.
  r.StepCount = 99;
  EXPECT_EQ(r.Calculate(in), 1);
  EXPECT_EQ(r.StepCount, 99) << "the key is the same: nothing computed";
}

TEST(WalkwayResults, TheTraceShareReadsNoLineBelowTheLastOne) {
  // Two images: the line 0 of the second follows line 63 of the first in the stream.
  TDrawnWalk walk(2, {});
  const int column = 5;
  walk.Set(0, 63, column, 100);
  walk.Set(0, 62, column + 1, 100);
  walk.Set(0, 63, column + 1, 100);
  walk.Set(1, 0, column, 200);
  TDrResults r;
  // The lists are set up by hand because no step is split here; the last of the three is the one
  // that holds the trace sensors.
  r.SideLists.resize(3);
  const TWalkInput in = walk.Input();
  r.SideLists[2].Sensors = {63 * TDrawnWalk::kColumns + column};
  // Starting from -1 shows that the call writes the count even when it finds nothing.
  int32_t count = -1;
  EXPECT_EQ(r.TraceShare(in, 1, 0, count), 0);
  EXPECT_EQ(count, 0) << "the sensor on the last line has nothing below it";

  r.SideLists[2].Sensors = {62 * TDrawnWalk::kColumns + column + 1};
  EXPECT_EQ(r.TraceShare(in, 1, 0, count), 100) << "all of it shared with the line below";
  EXPECT_EQ(count, 1);
  EXPECT_EQ(r.TraceShare(in, 0, 0, count), 0) << "nothing above";
}

TEST(WalkwayResults, AStepSplitsAlongItsCentreTrace) {
  // A foot on lines 20..27 whose load rolls from column 6 to column 31, one column an
  // image: its centre runs along line 24 over every column of the step.
  std::vector<TFootprint> roll;
  // One footprint a column and an image: column 6 + i is loaded in image i alone, which leaves the
  // last four of the 30 images empty.
  for (int i = 0; i < 26; ++i) roll.push_back({6 + i, 6 + i, 20, 27, i, i + 1});
  const TDrawnWalk walk(30, roll);
  const TWalkInput in = walk.Input();
  TDrResults r;
  ASSERT_EQ(r.Calculate(in), 1);
  ASSERT_EQ(r.StepCount, 1);
  ASSERT_EQ(r.StepSide(0), 2) << "the foot lies below the middle line";
  // The trace has a place for each column of the step, 6..31. The -1 would expose a column left
  // unwritten, and the eight loaded lines average 23.5 while the trace holds 24.
  std::vector<float> trace(26, -1.0f);
  ASSERT_EQ(r.BuildCentreTrace(in, 0, trace), 1);
  for (const float t : trace) EXPECT_FLOAT_EQ(t, 24.0f);

  ASSERT_EQ(r.SplitStepSides(in, 0), 1);
  ASSERT_EQ(r.SideLists.size(), 3u);
  // The three lists share out the footprint without overlap: 78 + 104 + 26 = 208 sensors, which is
  // 8 lines by 26 columns.
  EXPECT_EQ(r.SideLists[0].Count, 3 * 26) << "lines 25..27: beyond the trace on side 2";
  EXPECT_EQ(r.SideLists[1].Count, 4 * 26) << "lines 20..23";
  EXPECT_EQ(r.SideLists[2].Count, 26) << "the trace line 24";

  std::vector<TDrResultRec> records;
  r.SideRecords(in, 0, 0, 2, false, records);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].F3, 300.0f) << "column 6, lines 25..27";
  // Three sensors of 7.62 mm by 7.62 mm cover 174.19 square millimetres; the factor 0.01 turns
  // that into 1.7419 square centimetres.
  EXPECT_NEAR(records[0].F0, 3 * 7.62 * 7.62 * 0.01, 1e-4);
  EXPECT_GT(records[0].F2, 0);
  EXPECT_EQ(records[2].F4, 30.0f) << "three loaded images at 100 Hz";
}

}  // namespace
}  // namespace vardbox
