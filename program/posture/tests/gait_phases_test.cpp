// The gait phase marks: how clicks place them, their order, and the label texts.
#include "posture/gait_phases.h"

#include <gtest/gtest.h>

#include <clocale>

namespace vard99 {
namespace {

// Drives the phase mark functions with four-slot arrays in which -1 stands for a mark not set, and
// compares the whole array after each call. The second slot takes the first click; the next click
// adds the last image, 100, as well and sorts, so a click at 130 ends as 1, 40, 100, 130.
// PhaseLabels then turns such marks into texts.
TEST(GaitPhases, ClicksPlaceTheMarksInOrderAndCloseTheLastPhaseAtTheLastImage) {
  const struct {
    const char* name;
    PhaseMarks4 before;
    int image;
    bool changed;
    PhaseMarks4 after;
  } cases[] = {
      {"a first click sets the end of the first phase", {-1, -1, -1, -1}, 40, true, {1, 40, -1, -1}},
      {"a second click before it is sorted in", {1, 40, -1, -1}, 25, true, {1, 25, 40, 100}},
      {"a second click after it", {1, 40, -1, -1}, 60, true, {1, 40, 60, 100}},
      {"every mark set: nothing until a reset", {1, 25, 40, 100}, 70, false, {1, 25, 40, 100}},
      {"image 1 changes nothing", {-1, -1, -1, -1}, 1, false, {-1, -1, -1, -1}},
      {"image 0 changes nothing", {1, 40, -1, -1}, 0, false, {1, 40, -1, -1}},
      {"a click beyond the last image still sets a mark", {1, 40, -1, -1}, 130, true, {1, 40, 100, 130}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhaseMarks4 marks = c.before;
    EXPECT_EQ(PlacePhaseMark(marks, c.image, 100), c.changed);
    EXPECT_EQ(marks, c.after);
  }
}

TEST(GaitPhases, SortingStopsAtTheFirstMarkNotSet) {
  // The 0 in third place counts as not set, so only 30 and 20 change places and the 10 behind it
  // stays where it is.
  PhaseMarks4 marks{30, 20, 0, 10};
  SortPhaseTimes(marks);
  EXPECT_EQ(marks, (PhaseMarks4{20, 30, 0, 10}));
  marks = {40, 30, 20, 10};
  SortPhaseTimes(marks);
  EXPECT_EQ(marks, (PhaseMarks4{10, 20, 30, 40}));
}

TEST(GaitPhases, LabelsInMillisecondsOrInPercentOfTheImages) {
  // Entries 0 to 3 are the marks' times and 4 to 6 the lengths of the phases between them: mark 25
  // gives 25 x 10.04 = 251 ms, and the first phase (25 - 1) x 10.04 = 240.96, shown as 241 ms.
  const auto ms = PhaseLabels({1, 25, 40, 100}, 100, 10.04, false);
  EXPECT_EQ(ms[0], "10 ms");
  EXPECT_EQ(ms[1], "251 ms");
  EXPECT_EQ(ms[4], "241 ms") << "Ph1 = 24 images";
  EXPECT_EQ(ms[5], "151 ms") << "Ph2 = 15 images";
  EXPECT_EQ(ms[6], "602 ms") << "Ph3 = 60 images";
  const auto percent = PhaseLabels({1, 25, -1, -1}, 100, 10, true);
  EXPECT_EQ(percent[1], "25.0 %");
  EXPECT_EQ(percent[2], "") << "T3 not set";
  EXPECT_EQ(percent[5], "") << "Ph2 needs T3";
  // The system's decimal separator.
  if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr) {
    EXPECT_EQ(PhaseValueText(25, 100, 10, true), "25,0 %");
    // The locale belongs to the whole process, so it is put back for the tests that expect a
    // decimal point.
    std::setlocale(LC_NUMERIC, "C");
  }
}

}  // namespace
}  // namespace vard99
