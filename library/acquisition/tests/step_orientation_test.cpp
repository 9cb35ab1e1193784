// The side of a recorded step and how its images are turned upright: the direction in
// which the centre of pressure moves from the contact image.
#include <gtest/gtest.h>

#include "acquisition/tests/foot_fixture.h"
#include "settings/current_measure.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

constexpr int kOrientationSide = 12;
// Twelve images: six of the step, six empty; the look-ahead image is image 2.
constexpr int kImages = 12;

class StepOrientation : public FootTest {
 protected:
  // A step whose contact image 0 loads (ax, ay) and image `later` loads (bx, by), each
  // with a short tail towards the next column so that a turn shows.
  static void Step(TAcqui& a, int ax, int ay, int later, int bx, int by) {
    Shape(a, kOrientationSide, kOrientationSide, 1, kImages);
    Set(a, 0, ax, ay, 90);
    Set(a, 0, ax + 1, ay, 30);
    if (later >= 0) {
      Set(a, later, bx, by, 90);
      Set(a, later, bx + 1, by, 30);
    }
    a.BuildMaxImages();
    a.CalcResults(CurrentMeasureSettings());
  }
  // What the step's images become after the turn and the centring.
  static TStream Upright(int ax, int ay, int later, int bx, int by, bool clockwise) {
    TAcqui b;
    Step(b, ax, ay, later, bx, by);
    b.RotateImages(1, clockwise);
    b.CenterVertically(1);
    b.CenterHorizontally(1);
    return b.Images;
  }
};

TEST_F(StepOrientation, TheCentresMovementGivesTheSideAndTheTurn) {
  const struct {
    const char* name;
    int ax, ay, bx, by;
    uint8_t side;
    bool clockwise;
  } cases[] = {
      {"towards lower columns and lower lines", 8, 8, 3, 3, 2, true},
      {"towards lower columns, higher lines", 8, 3, 3, 8, 1, true},
      {"towards lower columns, the same line", 8, 5, 3, 5, 1, true},
      {"towards higher columns, lower lines", 3, 8, 8, 3, 1, false},
      {"towards higher columns and higher lines", 3, 3, 8, 8, 2, false},
      {"the same column, lower lines", 5, 8, 5, 3, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAcqui a;
    Step(a, c.ax, c.ay, 2, c.bx, c.by);
    EXPECT_EQ(a.OrderFeet(), c.side);
    EXPECT_EQ(a.Images, Upright(c.ax, c.ay, 2, c.bx, c.by, c.clockwise));
    EXPECT_NE(a.Images, Upright(c.ax, c.ay, 2, c.bx, c.by, !c.clockwise));
  }
}

TEST_F(StepOrientation, AnEmptyLookAheadImageFallsBackToAnEarlierOne) {
  TAcqui a;
  // Image 2 is empty, image 1 holds the later centre: higher columns, lower lines.
  Step(a, 3, 8, 1, 8, 3);
  EXPECT_EQ(a.OrderFeet(), 1);
}

TEST_F(StepOrientation, WithoutAResultForEveryImageTheStepIsLeftAndUntouched) {
  TAcqui a;
  Step(a, 8, 8, 2, 3, 3);
  a.Results.pop_back();
  const TStream before = a.Images;
  EXPECT_EQ(a.OrderFeet(), 1);
  EXPECT_EQ(a.Images, before);
}

}  // namespace
}  // namespace vardbox
