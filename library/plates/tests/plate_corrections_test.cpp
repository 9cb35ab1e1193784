// The corrections of the plates' images, on small hand-made frames.
#include "plates/plate_corrections.h"

#include <gtest/gtest.h>

#include <vector>

namespace vardbox {
namespace {

constexpr int kSide48 = 48;

std::vector<uint8_t> Image(int side, uint8_t fill = 0) {
  return std::vector<uint8_t>(static_cast<std::size_t>(side) * side, fill);
}

// The threshold of 4 is the value that the model 11 and 14 tests place their cells just under, at
// or over. A test changes other settings on the returned copy.
NativeCorrection For(int32_t model, int side) {
  NativeCorrection c;
  c.model = PlateModelOf(model);
  c.columns = c.lines = static_cast<uint16_t>(side);
  c.threshold = 4;
  return c;
}

TEST(NativeCorrection, Model9CornerLevelsNeverGoBelowZero) {
  auto image = Image(kSide48);
  image[1000] = 200;  // keeps the image above the noise level
  image[2256] = 20;
  image[2209] = 60;
  // 2257 lies right of 2256 and directly below 2209, so this one cell is a neighbour of both
  // corner cells.
  image[2255] = image[2257] = 1;  // neighbours, so that no other rule clears the corners
  NativeCorrection c = For(9, kSide48);
  c.diagLevels = {35, 50, 20, 10, 5};
  CorrectNativeImage(image, c);
  EXPECT_EQ(image[2256], 0) << "20 minus 35";
  EXPECT_EQ(image[2209], 10) << "60 minus 50";
  EXPECT_EQ(image[1000], 200);
}

TEST(NativeCorrection, AnImageWhoseMaximumIsNineBecomesZeros) {
  for (const int32_t model : {9, 11, 14}) {
    const int side = model == 11 ? 40 : model == 14 ? 64 : 48;
    auto image = Image(side);
    image[side * 10 + 10] = 9;
    image[side * 20 + 20] = 5;
    CorrectNativeImage(image, For(model, side));
    EXPECT_EQ(image, Image(side)) << model;

    // The frame is all zeros by now, so this 10 is its one loaded cell and sets the maximum by
    // itself.
    image[side * 10 + 10] = 10;
    CorrectNativeImage(image, For(model, side));
    EXPECT_EQ(image[side * 10 + 10], 10) << model << ": a maximum of 10 stays";
  }
}

// A uniform 50 is well above the noise level and the threshold, so a zero can only come from the
// clearing under test.
TEST(NativeCorrection, TheFrameHeaderAndWithLigneOffTheFirstLineAreCleared) {
  const int side = 40;
  auto image = Image(side, 50);
  CorrectNativeImage(image, For(11, side));
  EXPECT_EQ(image[0], 0);
  EXPECT_EQ(image[1], 0);
  EXPECT_EQ(image[2], 0);
  EXPECT_EQ(image[3], 50);

  image = Image(side, 50);
  NativeCorrection c = For(11, side);
  c.lineOff = true;
  CorrectNativeImage(image, c);
  for (int i = 0; i < side; ++i) EXPECT_EQ(image[i], 0) << i;
  EXPECT_EQ(image[side + 5], 50);
}

TEST(NativeCorrection, Model11ClearsTheFirstSensorBesideASecondBelowTheThreshold) {
  const int side = 40;
  auto image = Image(side, 50);
  image[5 * side + 0] = 80;
  image[5 * side + 1] = 3;  // below the threshold 4
  image[6 * side + 0] = 80;
  image[6 * side + 1] = 4;  // equal: kept
  CorrectNativeImage(image, For(11, side));
  EXPECT_EQ(image[5 * side], 0);
  EXPECT_EQ(image[6 * side], 80);
}

TEST(NativeCorrection, Model14ClearsLoneMiddleSensorsAndFirstSensorsBesideAnEmptyThird) {
  const int side = 64;
  auto image = Image(side);
  image[100] = 200;
  // Line 3: the first sensor with an empty third sensor.
  image[3 * side + 0] = 40;
  // Line 4: a lone middle sensor while the last sensor is above the threshold.
  image[4 * side + 32] = 30;
  // One above the threshold of 4, the least that makes the last sensor count as loaded.
  image[4 * side + 63] = 5;
  // Line 5: the same with a loaded neighbour: kept.
  image[5 * side + 32] = 30;
  // A neighbour of 1 is enough to keep the middle sensor, although 1 is below the threshold.
  image[5 * side + 31] = 1;
  image[5 * side + 63] = 5;
  // Line 6: the last sensor at the threshold: kept.
  image[6 * side + 32] = 30;
  image[6 * side + 63] = 4;
  CorrectNativeImage(image, For(14, side));
  EXPECT_EQ(image[3 * side], 0);
  EXPECT_EQ(image[4 * side + 32], 0);
  EXPECT_EQ(image[5 * side + 32], 30);
  EXPECT_EQ(image[6 * side + 32], 30);
}

TEST(NativeCorrection, Model9IsolatedCellsGoWithoutNeighbours) {
  auto image = Image(kSide48);
  image[1000] = 200;
  image[2258] = 30;  // alone
  image[2211] = 30;
  image[2212] = 12;  // right neighbour loaded
  CorrectNativeImage(image, For(9, kSide48));
  EXPECT_EQ(image[2258], 0);
  EXPECT_EQ(image[2211], 30);
}

TEST(NativeCorrection, Model9PositionerMasksAreClearedAfterTheNoiseCheck) {
  const struct {
    int32_t positioner;
    int cleared;
    int kept;
  } cases[] = {{1, 35, 591}, {2, 640, 35}, {0, -1, 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.positioner);
    auto image = Image(kSide48, 50);
    NativeCorrection n = For(9, kSide48);
    n.positioner = c.positioner;
    CorrectNativeImage(image, n);
    if (c.cleared >= 0) {
      EXPECT_EQ(image[c.cleared], 0);
    }
    EXPECT_EQ(image[c.kept], 50);
  }
  // Only model 9 has the masks among the native plates.
  auto image = Image(kSide48, 50);
  // Model 14 gets the 48-wide frame here so that index 35 means the same cell as in the cases
  // above.
  NativeCorrection n = For(14, kSide48);
  n.positioner = 1;
  CorrectNativeImage(image, n);
  EXPECT_EQ(image[35], 50);
}

TEST(NativeCorrection, Model9GhostSwitchesApplyOnlyWhenFiltered) {
  // A record is the ghost's own index, then its right, left, upper and lower neighbours: 501, 499,
  // 452 (500 - 48) and 548 (500 + 48).
  const std::vector<TGhostRecord> ghosts = {{500, 501, 499, 452, 548}};
  auto make = [] {
    auto image = Image(kSide48);
    image[1000] = 200;
    image[500] = 40;  // a ghost whose neighbours add up to 14
    image[501] = 14;
    image[10 * 48] = 30;  // a first sensor beside an empty third
    return image;
  };
  NativeCorrection c = For(9, kSide48);
  c.ghosts = &ghosts;
  c.ghostEnabled = c.ghostColumnZpd = true;

  auto image = make();
  CorrectNativeImage(image, c);
  EXPECT_EQ(image[500], 40) << "not filtered";
  EXPECT_EQ(image[480], 30);

  // The other two switches were already on and changed nothing, so this one gates them both. The
  // image is made anew because the correction works in place.
  c.ghostFiltered = true;
  image = make();
  CorrectNativeImage(image, c);
  EXPECT_EQ(image[500], 0);
  EXPECT_EQ(image[480], 0);
}

TEST(GhostCorrection, KeepsAGhostWhoseNeighboursCarryFifteen) {
  auto image = Image(kSide48);
  // The second ghost has one neighbour; -1 stands for those it lacks. The first reaches 5 + 5 + 5
  // = 15 and stays, the second has 14 and goes.
  const std::vector<TGhostRecord> ghosts = {{100, 101, 99, 52, 148}, {200, 201, -1, -1, -1}};
  image[100] = image[200] = 40;
  image[101] = 5;
  image[99] = 5;
  image[148] = 5;
  image[201] = 14;
  ApplyGhostCorrection(image, ghosts);
  EXPECT_EQ(image[100], 40);
  EXPECT_EQ(image[200], 0);
}

TEST(GhostCorrection, IgnoresIndicesOutsideTheImage) {
  auto image = Image(4, 30);
  // The frame has 16 cells, so 5000 and 4000 lie outside it. Cell 0 holds 30, enough to keep cell
  // 3 if index 0 counted.
  const std::vector<TGhostRecord> ghosts = {{5000, -1, -1, -1, -1}, {3, 0, -1, -1, 4000}};
  ApplyGhostCorrection(image, ghosts);
  EXPECT_EQ(image[3], 0) << "index 0 never counts as a neighbour";
  EXPECT_EQ(image[0], 30);
}

TEST(ColumnFilter, ClearsColumnsLoadedAtBothEndsUpToTheFirstValuePlusOne) {
  const int side = 4;
  std::vector<uint8_t> image = {
      5, 0, 7, 255,  //
      6, 9, 8, 3,    //
      7, 9, 9, 0,    //
      5, 9, 0, 1,    //
  };
  // Column 0 starts and ends with 5, so its limit is 6 and the 7 stays. Columns 1 and 2 are empty
  // at one end, at the top and at the bottom, and are left whole.
  ColumnFilter(image, side, side);
  const std::vector<uint8_t> expected = {
      0, 0, 7, 255,  // column 0: values up to 6 go; column 3: 255 + 1 wraps to 0
      0, 9, 8, 3,    //
      7, 9, 9, 0,    //
      0, 9, 0, 1,    //
  };
  EXPECT_EQ(image, expected);
}

// The filled cells are 48 + 47k, from 48 for k = 0 to 2257 for k = 47. The two at the ends have
// two neighbours and cell 95 has four.
TEST(DiagonalFilter, TakesTheMeanOfTwoOrFourNeighbours) {
  auto image = Image(kSide48);
  image[47] = 10;
  image[96] = 21;  // around index 48 (k = 0): 47 and 96
  image[95 - 48] = 10;
  image[95 + 1] = 21;  // index 95 (k = 1) also has 94 and 143
  image[94] = 40;
  image[143] = 9;
  image[2257 - 48] = 8;
  image[2258] = 5;  // around 2257 (k = 47): 2209 and 2258
  DiagonalFilter(image);
  // (10 + 21) / 2 is 15.5, rounded down; for 2257 below, (8 + 5) / 2 gives 6 in the same way.
  EXPECT_EQ(image[48], 15);
  EXPECT_EQ(image[95], (10 + 21 + 40 + 9) / 4);
  EXPECT_EQ(image[2257], 6);
}

}  // namespace
}  // namespace vardbox
