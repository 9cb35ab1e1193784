/*
 * Checks how sensor values become colours. PressureLevel turns a value into a level from 1 to 100,
 * and the level is an index into the palette's entries; entry 0 and those above 100 hold special
 * colours such as background, text and lines. BlendColor mixes two colours by a percentage. For
 * output the palette goes through a sequence: SaveState, then the grey scale or print colours,
 * then RestoreState.
 */
#include "drawing/palette.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "drawing/pressure_level.h"

namespace vardbox {
namespace {

// The rows lie on both sides of the band edges, since a wrong edge shows only there. The slope
// differs between bands: values 86 to 95 take ten levels, 46 to 55, while the fifteen values 96 to
// 110 share the five levels 56 to 60.
TEST(PressureLevel, MapsSensorValuesByItsBands) {
  struct Case {
    int value;
    int level;
  };
  const Case cases[] = {
      {1, 1},    {5, 5},    {6, 6},    {7, 6},    {8, 7},     {85, 45},  {86, 46},
      {95, 55},  {96, 56},  {110, 60}, {111, 61}, {130, 65},  {131, 66}, {145, 70},
      {146, 71}, {165, 75}, {166, 76}, {180, 80}, {181, 81},  {200, 85}, {201, 86},
      {215, 90}, {216, 91}, {219, 91}, {220, 92}, {255, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PressureLevel(static_cast<uint8_t>(c.value)), c.level) << "value " << c.value;
  }
}

// Together with 1 giving level 1 and 255 giving level 100, steps of at most one mean that no level
// is skipped.
TEST(PressureLevel, RisesByAtMostOneLevelPerValueAndNeverFalls) {
  for (int v = 2; v <= 255; ++v) {
    const int step = PressureLevel(uint8_t(v)) - PressureLevel(uint8_t(v - 1));
    EXPECT_TRUE(step == 0 || step == 1) << "value " << v;
  }
}

// Level 0 would read palette entry 0, which is a special colour.
TEST(PressureLevel, ValueZeroTakesTheLowestLevel) {
  EXPECT_EQ(PressureLevel(0), 1);
}

// The distance moved is rounded and then added: 34 * 0.2 = 6.8 becomes 7, so 221 gives 228. For
// halves, 2.5, 3.5 and 1.5 become 2, 4 and 2.
TEST(BlendColor, MovesEachPartOnItsOwnAndRoundsToNearest) {
  struct Case {
    const char* what;
    uint32_t from, to;
    double percent;
    uint32_t expected;
  };
  const Case cases[] = {
      {"no way at all", ColorRef(10, 20, 30), ColorRef(200, 100, 0), 0, ColorRef(10, 20, 30)},
      {"the whole way", ColorRef(10, 20, 30), ColorRef(200, 100, 0), 100, ColorRef(200, 100, 0)},
      {"a fifth up, 6.8 rounds up", ColorRef(221, 0, 0), ColorRef(255, 0, 0), 20,
       ColorRef(228, 0, 0)},
      {"a fifth down, -6.4 rounds to -6", ColorRef(0, 32, 0), ColorRef(0, 0, 0), 20,
       ColorRef(0, 26, 0)},
      {"halves go to even", ColorRef(0, 0, 0), ColorRef(5, 7, 3), 50, ColorRef(2, 4, 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(BlendColor(c.from, c.to, c.percent), c.expected) << c.what;
}

class PaletteTest : public ::testing::Test {
 protected:
  // Every test starts from the default colours.
  void SetUp() override { palette_.InitColors(); }
  TPalette palette_;
};

// The first five levels climb in steps of 34 in blue: 119 + 4 * 34 = 255.
TEST_F(PaletteTest, DefaultLevelsRunFromDarkBlueToRed) {
  struct Case {
    int level;
    uint32_t color;
  };
  const Case cases[] = {
      {1, ColorRef(0, 0, 119)},   {5, ColorRef(0, 0, 255)},    {6, ColorRef(0, 19, 255)},
      {50, ColorRef(0, 255, 0)},  {66, ColorRef(255, 255, 0)}, {95, ColorRef(221, 48, 0)},
      {96, ColorRef(228, 26, 0)}, {100, ColorRef(255, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(palette_.Entries[c.level], c.color) << "level " << c.level;
}

// Entries are given by number instead of by constant, so a role moved to another index fails here.
TEST_F(PaletteTest, DefaultSpecialColoursFollowTheirRoles) {
  struct Case {
    int index;
    uint32_t color;
  };
  const Case cases[] = {
      {0, ColorRef(0, 0, 0)},         {101, ColorRef(255, 255, 255)},
      {102, ColorRef(255, 255, 255)}, {103, ColorRef(255, 255, 255)},
      {104, ColorRef(255, 0, 0)},     {105, ColorRef(0, 128, 0)},
      {106, ColorRef(0, 0, 255)},     {107, ColorRef(255, 0, 0)},
      {108, ColorRef(0, 0, 255)},     {109, ColorRef(0, 128, 0)},
      {110, ColorRef(255, 0, 255)},   {111, ColorRef(255, 255, 255)},
      {112, ColorRef(128, 0, 128)},   {113, ColorRef(128, 0, 128)},
      {114, ColorRef(0, 0, 0)},       {115, ColorRef(255, 255, 255)},
      {116, ColorRef(128, 128, 128)}, {117, ColorRef(255, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(palette_.Entries[c.index], c.color) << "entry " << c.index;
}

TEST_F(PaletteTest, InitColorsLeavesEntries118And119AndTheSavedCopyAlone) {
  palette_.Entries[118] = ColorRef(1, 2, 3);
  palette_.Entries[119] = ColorRef(4, 5, 6);
  palette_.Saved[0] = ColorRef(7, 8, 9);
  // Entries 0 and 42 are spoilt on purpose: their change back shows that the second InitColors
  // really rewrote the table around the entries it leaves alone.
  palette_.Entries[0] = ColorRef(9, 9, 9);
  palette_.Entries[42] = ColorRef(9, 9, 9);
  palette_.InitColors();
  EXPECT_EQ(palette_.Entries[118], ColorRef(1, 2, 3));
  EXPECT_EQ(palette_.Entries[119], ColorRef(4, 5, 6));
  EXPECT_EQ(palette_.Saved[0], ColorRef(7, 8, 9));
  EXPECT_EQ(palette_.Entries[0], ColorRef(0, 0, 0));
  EXPECT_NE(palette_.Entries[42], ColorRef(9, 9, 9));
}

// The table runs from 0 to 119, so -1 and 120 are the nearest indexes outside it. Comparing all
// the entries afterwards shows that no neighbour was written either.
TEST_F(PaletteTest, AnIndexOutsideTheTableStoresNothingAndReadsZero) {
  const TPalette before = palette_;
  for (int index : {-1, 120, 255}) {
    EXPECT_FALSE(palette_.SetColor(index, ColorRef(1, 2, 3))) << index;
    EXPECT_EQ(palette_.Color(index), 0u) << index;
  }
  EXPECT_EQ(palette_.Entries, before.Entries);
  EXPECT_TRUE(palette_.SetColor(119, ColorRef(1, 2, 3)));
  EXPECT_EQ(palette_.Color(119), ColorRef(1, 2, 3));
}

// Print colours assume white paper, on which a white line would vanish; that is why white lines
// turn black while coloured ones stay. The purple is set here explicitly so that the test does not
// lean on the default.
TEST_F(PaletteTest, PrintColoursMakePaperColoursAndKeepColouredLines) {
  palette_.Entries[kEntryMaxLine] = ColorRef(128, 0, 128);
  palette_.SaveState();
  EXPECT_EQ(palette_.SavedFlag, 1);
  palette_.ResetSpecialColors();
  EXPECT_EQ(palette_.Entries[kEntryBackground], ColorRef(255, 255, 255));
  EXPECT_EQ(palette_.Entries[kEntryText], ColorRef(0, 0, 0));
  EXPECT_EQ(palette_.Entries[kEntryAxes], ColorRef(0, 0, 0));
  EXPECT_EQ(palette_.Entries[kEntryContour], ColorRef(0, 0, 0));
  EXPECT_EQ(palette_.Entries[kEntryGaitLine], ColorRef(0, 0, 0)) << "a white gait line turns black";
  EXPECT_EQ(palette_.Entries[kEntryMaxLine], ColorRef(128, 0, 128)) << "purple stays purple";
}

// The mirror case of the test above, with the white and the coloured line exchanged, so both lines
// are shown to follow the same rule.
TEST_F(PaletteTest, WhiteMaxLineTurnsBlackInPrintColours) {
  palette_.Entries[kEntryMaxLine] = ColorRef(255, 255, 255);
  palette_.Entries[kEntryGaitLine] = ColorRef(0, 128, 0);
  palette_.ResetSpecialColors();
  EXPECT_EQ(palette_.Entries[kEntryMaxLine], ColorRef(0, 0, 0));
  EXPECT_EQ(palette_.Entries[kEntryGaitLine], ColorRef(0, 128, 0));
}

TEST_F(PaletteTest, RestoreBringsBackExactlyTheSixSavedEntries) {
  const int six[] = {0, 101, 102, 103, 111, 112};
  // The index goes into the red part, so each entry differs and a value restored to the wrong
  // place is noticed.
  for (int index : six) palette_.Entries[index] = ColorRef(uint8_t(index), 1, 2);
  const TPalette screen = palette_;
  palette_.SaveState();
  palette_.ResetSpecialColors();
  // Changed during the output: these are not part of the saved state.
  palette_.Entries[104] = ColorRef(3, 3, 3);
  // Entry 113 starts with the same purple as the saved entry 112 but is not saved itself.
  palette_.Entries[113] = ColorRef(4, 4, 4);
  palette_.Entries[20] = ColorRef(5, 5, 5);
  palette_.RestoreState();
  EXPECT_EQ(palette_.SavedFlag, 0);
  for (int index : six) EXPECT_EQ(palette_.Entries[index], screen.Entries[index]) << index;
  EXPECT_EQ(palette_.Entries[104], ColorRef(3, 3, 3));
  EXPECT_EQ(palette_.Entries[113], ColorRef(4, 4, 4));
  EXPECT_EQ(palette_.Entries[20], ColorRef(5, 5, 5));
}

// The step is measured between levels 1 and 2 and then required of all later pairs. With 99 equal
// steps down to 26 it can only be 1 or 2, as 26 + 99 * 3 = 323 would not fit a colour part.
TEST_F(PaletteTest, GreyScaleDarkensEvenlyToGrey26) {
  palette_.SetGreyScale();
  // Only a starting value; level 1 has no predecessor and is not compared with it.
  int previous = 256;
  int step = 0;
  for (int level = 1; level <= kLevelCount; ++level) {
    const uint32_t c = palette_.Entries[level];
    // Red is the lowest byte of a colour, then green, then blue.
    const int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
    ASSERT_TRUE(red == green && green == blue) << "level " << level;
    if (level == 2) step = previous - red;
    if (level > 1) {
      EXPECT_EQ(previous - red, step) << "level " << level;
    }
    previous = red;
  }
  EXPECT_GT(step, 0);
  EXPECT_EQ(palette_.Entries[kLevelCount], ColorRef(26, 26, 26));
  EXPECT_EQ(palette_.Entries[kEntryBackground], ColorRef(0, 0, 0)) << "special colours stay";
}

// After SetGreyScale the restore must bring back the levels too, not just the six special entries,
// so the whole table is compared.
TEST_F(PaletteTest, AGreyFileLeavesTheScreenLevelsAsTheyWere) {
  palette_.Entries[30] = ColorRef(1, 2, 3);
  const TPalette screen = palette_;
  palette_.SaveState();
  palette_.SetGreyScale();
  palette_.ResetSpecialColors();
  palette_.RestoreState();
  EXPECT_EQ(palette_.Entries, screen.Entries);
  // A later save without the grey scale gives back only the six entries.
  palette_.SaveState();
  // The change survives the second restore, so the levels kept for the grey scale are used once
  // and not applied again.
  palette_.Entries[30] = ColorRef(9, 9, 9);
  palette_.RestoreState();
  EXPECT_EQ(palette_.Entries[30], ColorRef(9, 9, 9));
}

}  // namespace
}  // namespace vardbox
