/*
 * Checks the rules that decide what is drawn over a pressure image: the range of a trace, phase
 * marks, captions, the last loaded lines of each half, phase bars and step times. The rules are
 * plain functions of their arguments, so no picture is needed. Where images are numbered there are
 * 20 of them; in a two-foot recording indexes 0 to 9 are the left foot and 10 to 19 the right, and
 * indexes from 20 up are maximum images.
 */
#include "drawing/overlay_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vardbox {
namespace {

// First and Last are both inclusive. With two feet the trace never crosses from one foot to the
// other: index 12 starts at 10, not at 0.
TEST(OverlayTraceRange, CoversTheImagesUpToThePictureWithinItsFoot) {
  struct Case {
    const char* what;
    bool twoFeet;
    uint16_t index;
    int32_t first, last;
  };
  const Case cases[] = {
      {"another type: from the first image", false, 7, 0, 7},
      {"another type's maximum image: every image and itself", false, 20, 0, 20},
      {"a left-foot image", true, 4, 0, 4},
      {"the left foot's last image", true, 9, 0, 9},
      {"the right foot's first image", true, 10, 10, 10},
      {"a right-foot image", true, 12, 10, 12},
      {"the left maximum image: the whole left foot", true, 20, 0, 9},
      {"the right maximum image: the whole right foot", true, 21, 10, 19},
  };
  // The 20 is the number of images, so each foot has 10.
  for (const Case& c : cases) {
    const TImageRange r = TraceRange(c.twoFeet, 20, c.index);
    EXPECT_EQ(r.First, c.first) << c.what;
    EXPECT_EQ(r.Last, c.last) << c.what;
  }
}

// The first four marks belong to foot 1 and the last four to foot 2. A mark holds an image number
// counted from 1 within its foot, and the result is the position of the mark, 1 to 4, or 0 for
// none.
TEST(OverlayPhaseMark, TheLastMarkNamingTheImageWins) {
  //                              I1 I2 I3 I4  I5 I6 I7 I8
  const std::array<int32_t, 8> marks{5, -1, 5, 9, 1, 5, -1, -1};
  EXPECT_EQ(PhaseMarkOf(1, 4, 20, marks), 3) << "I1 and I3 name image 5 of the left foot";
  EXPECT_EQ(PhaseMarkOf(1, 8, 20, marks), 4);
  EXPECT_EQ(PhaseMarkOf(1, 5, 20, marks), 0) << "no mark names image 6";
  // Index 14 becomes 14 - 10 + 1 = 5, which I6 names, the second mark of the right foot.
  EXPECT_EQ(PhaseMarkOf(2, 14, 20, marks), 2) << "image 14 is the right foot's 5th";
  EXPECT_EQ(PhaseMarkOf(2, 10, 20, marks), 1);
  EXPECT_EQ(PhaseMarkOf(2, 0, 20, marks), 0) << "a left image is not a right-foot number";
  EXPECT_EQ(PhaseMarkOf(0, 4, 20, marks), 0) << "no foot, no mark";
}

// The time is the image number within its foot divided by the frequency: 12 * 1000 / 25 = 480 ms,
// and index 12 of two feet is image 3, so 120 ms. A maximum image has no time, and a frequency of
// 0 leaves the time empty instead of dividing by it.
TEST(OverlayCaption, NumbersTheImageAndTimesIt) {
  struct Case {
    const char* what;
    bool twoFeet;
    uint16_t index;
    int32_t frequence;
    bool count;
    const char* label;
    const char* text;
    const char* time;
  };
  const Case cases[] = {
      {"image 12 of a 25 Hz sequence", false, 11, 25, false, "", "12", "480 ms"},
      {"with the image count", false, 11, 25, true, "", "12/20", "480 ms"},
      {"a time rounded to whole milliseconds", false, 0, 3, false, "", "1", "333 ms"},
      {"no frequency, no time", false, 11, 0, false, "", "12", ""},
      {"the maximum image of a sequence", false, 20, 25, false, "", "G", ""},
      {"a right-foot image counts within its foot", true, 12, 25, true, "", "3/10", "120 ms"},
      {"a left-foot image", true, 4, 25, false, "", "5", "200 ms"},
      {"the left maximum image", true, 20, 25, false, "", "G", ""},
      {"the left maximum image with the count", true, 20, 25, true, "", "G/10", ""},
      {"the right maximum image", true, 21, 25, false, "", "G", ""},
      {"a phase mark's label", true, 4, 25, false, "T2", "5 - T2", "200 ms"},
      {"the label after the count", true, 4, 25, true, "T1", "5/10 - T1", "200 ms"},
  };
  for (const Case& c : cases) {
    const TCaption caption = OverlayCaption(c.twoFeet, 20, c.index, c.frequence, c.count, c.label);
    EXPECT_EQ(caption.Text, c.text) << c.what;
    EXPECT_EQ(caption.Time, c.time) << c.what;
  }
}

// A walkway plate of 10 columns and 6 lines, empty.
std::vector<uint8_t> Empty() {
  // Stored line by line, so column c of line l is at l * 10 + c.
  return std::vector<uint8_t>(60, 0);
}

// E1 and E2 are the last loaded line of the left and the right half, counted from 1, with 0 for
// none. The centre 4.4 rounds to column 4: the left half is columns 0 to 4 and the right starts at
// 3, so the sensor in column 4 counts for both.
TEST(OverlayLastLines, AWalkwayPlateAloneSplitsAtTheCentreColumn) {
  std::vector<uint8_t> image = Empty();
  image[3 * 10 + 4] = 20;  // column 4, line 3: on both sides of a split at column 4
  image[4 * 10 + 0] = 20;  // column 0, line 4: left only
  TLastLines lines = LastLinesAtCentre(image, 10, 6, 20, 4.4);
  EXPECT_EQ(lines.E1, 5);
  EXPECT_EQ(lines.E2, 4) << "the right half starts one column left of the split";

  lines = LastLinesAtCentre(image, 10, 6, 21, 4.4);
  EXPECT_EQ(lines.E1, 0) << "a sensor counts from the threshold, not below";
  EXPECT_EQ(lines.E2, 0);
}

TEST(OverlayLastLines, TheFirstLineIsNotExamined) {
  std::vector<uint8_t> image = Empty();
  image[0 * 10 + 1] = 200;
  image[0 * 10 + 8] = 200;
  const TLastLines lines = LastLinesAtCentre(image, 10, 6, 1, 5);
  EXPECT_EQ(lines.E1, 0);
  EXPECT_EQ(lines.E2, 0);
}

TEST(OverlayLastLines, ACentreNearTheLeftEdgeLeavesTheLastColumnToTheRight) {
  std::vector<uint8_t> image = Empty();
  image[2 * 10 + 5] = 50;  // neither half when the centre is at column 2 or less
  image[5 * 10 + 9] = 50;
  image[1 * 10 + 1] = 50;
  // The centre 1.6 rounds to column 2.
  const TLastLines lines = LastLinesAtCentre(image, 10, 6, 1, 1.6);
  EXPECT_EQ(lines.E1, 2) << "columns 0 to 2";
  EXPECT_EQ(lines.E2, 6) << "column 9 alone";
}

TEST(OverlayPhaseBars, ThreeBarsShareTheStepByTheirPercentages) {
  // The step is 300 long, so 33 percent is 99: the first bar ends at 355 - 99 = 256 and the second
  // at 256 - 99 = 157. Each bar starts one past the previous end, even when the step runs upwards.
  const auto bars = PhaseBars(355, 55, {33, 33, 34});
  EXPECT_EQ(bars[0].Top, 356);
  EXPECT_EQ(bars[0].Bottom, 256);
  EXPECT_EQ(bars[1].Top, 257);
  EXPECT_EQ(bars[1].Bottom, 157);
  EXPECT_EQ(bars[2].Top, 158);
  EXPECT_EQ(bars[2].Bottom, 55) << "the last bar ends at the step's end";

  const auto down = PhaseBars(100, 300, {20, 60, 20});
  EXPECT_EQ(down[0].Top, 101);
  EXPECT_EQ(down[0].Bottom, 140);
  EXPECT_EQ(down[2].Bottom, 300);
}

// Shorter numbers are padded on the left with spaces; longer ones are kept whole, not cut.
TEST(OverlayStepTime, IsFourCharactersWideBeforeItsUnit) {
  EXPECT_EQ(StepTimeText(400), " 400 ms");
  EXPECT_EQ(StepTimeText(40), "  40 ms");
  EXPECT_EQ(StepTimeText(12345), "12345 ms");
}

}  // namespace
}  // namespace vardbox
