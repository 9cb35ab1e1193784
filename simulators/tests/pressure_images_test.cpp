// The simulated pressure images look like feet: two of them for a standing person,
// one rolling from heel to toe in a step, steps going along the walkway.
#include "simulators/pressure_images.h"

#include <gtest/gtest.h>

#include <vector>

namespace simulators {
namespace {

// Sum and centre of pressure of a part of an image.
struct Load {
  double sum = 0;
  double x = 0;  // column of the centre of pressure
  double y = 0;  // line of the centre of pressure
};

Load LoadOf(const std::vector<uint8_t>& image, int columns, int fromColumn, int toColumn) {
  Load load;
  const int lines = static_cast<int>(image.size()) / columns;
  for (int line = 0; line < lines; ++line) {
    for (int column = fromColumn; column < toColumn; ++column) {
      const double v = image[static_cast<std::size_t>(line) * columns + column];
      load.sum += v;
      load.x += v * (column + 0.5);
      load.y += v * (line + 0.5);
    }
  }
  if (load.sum > 0) {
    load.x /= load.sum;
    load.y /= load.sum;
  }
  return load;
}

int Maximum(const std::vector<uint8_t>& image) {
  int maximum = 0;
  for (uint8_t v : image) maximum = std::max<int>(maximum, v);
  return maximum;
}

TEST(StandingFeet, AreTwoSeparateFeetInTheMiddleOfThePlate) {
  for (int side : {32, 40, 48, 64}) {
    const std::vector<uint8_t> image = StandingFeetImage(side, side, 0);
    ASSERT_EQ(image.size(), static_cast<std::size_t>(side * side));
    const Load left = LoadOf(image, side, 0, side / 2);
    const Load right = LoadOf(image, side, side / 2, side);
    EXPECT_GT(left.sum, 0) << side;
    EXPECT_NEAR(left.sum / right.sum, 1.0, 0.2) << side;
    EXPECT_NEAR(left.y, side / 2.0, side * 0.15) << side;
    EXPECT_LT(Maximum(image), 200) << side;
    EXPECT_GT(Maximum(image), 80) << side;
    // A free strip between the feet, and a free border.
    int middle = 0, border = 0;
    for (int line = 0; line < side; ++line) {
      middle += image[static_cast<std::size_t>(line) * side + side / 2];
      border += image[static_cast<std::size_t>(line) * side] +
                image[static_cast<std::size_t>(line) * side + side - 1];
    }
    EXPECT_EQ(middle, 0) << side;
    EXPECT_EQ(border, 0) << side;
  }
}

TEST(StandingFeet, TheWeightSwaysFromFrameToFrame) {
  const Load first = LoadOf(StandingFeetImage(48, 48, 0), 48, 0, 48);
  double leftmost = first.x, rightmost = first.x;
  for (int frame = 1; frame < 200; ++frame) {
    const Load load = LoadOf(StandingFeetImage(48, 48, frame), 48, 0, 48);
    leftmost = std::min(leftmost, load.x);
    rightmost = std::max(rightmost, load.x);
  }
  EXPECT_GT(rightmost - leftmost, 0.3);
  EXPECT_LT(rightmost - leftmost, 5.0);
}

TEST(Step, RollsFromHeelToToeBetweenEmptyFrames) {
  const int side = 48;
  EXPECT_EQ(Maximum(StepImage(side, side, 0)), 0);
  EXPECT_EQ(Maximum(StepImage(side, side, kStepCycleFrames - 1)), 0);
  double lastY = 1e9;
  int contactFrames = 0, highest = 0;
  for (int frame = 0; frame < kStepCycleFrames; ++frame) {
    const std::vector<uint8_t> image = StepImage(side, side, frame);
    const Load load = LoadOf(image, side, 0, side);
    if (load.sum == 0) continue;
    ++contactFrames;
    highest = std::max(highest, Maximum(image));
    // The toes point to line 0: the centre of pressure only moves that way.
    EXPECT_LE(load.y, lastY + 0.5) << frame;
    lastY = load.y;
  }
  EXPECT_GT(contactFrames, 40);
  EXPECT_GT(highest, 200);
  EXPECT_LT(LoadOf(StepImage(side, side, 75), side, 0, side).y,
            LoadOf(StepImage(side, side, 22), side, 0, side).y - side * 0.3);
  EXPECT_EQ(StepImage(side, side, 30), StepImage(side, side, 30 + kStepCycleFrames));
}

TEST(Walk, StepsOfAlternateFeetGoAlongTheWalkway) {
  const int columns = 192, lines = 64;
  // Each foot in mid-stance, when it is the only one on the walkway.
  std::vector<Load> strikes;
  for (int step = 0; step < 4; ++step) {  // the four that fit on three modules
    strikes.push_back(LoadOf(WalkImage(columns, lines, step * 0.55 + 0.3), columns, 0, columns));
  }
  for (std::size_t i = 1; i < strikes.size(); ++i) {
    EXPECT_GT(strikes[i].x, strikes[i - 1].x + 20) << i;
    // Left and right feet on either side of the middle line.
    EXPECT_LT((strikes[i].y - lines / 2.0) * (strikes[i - 1].y - lines / 2.0), 0) << i;
  }
  EXPECT_EQ(Maximum(WalkImage(columns, lines, 10.0)), 0);  // walked off the end
  EXPECT_EQ(WalkImage(columns, lines, 1.0).size(), static_cast<std::size_t>(columns * lines));
}

}  // namespace
}  // namespace simulators
