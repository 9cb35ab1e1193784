// The side of a step recorded on a small plate: the foot walks along the plate's
// columns, so the direction in which its centre of pressure moves from the contact
// tells the side and how to turn the images upright.
#include "acquisition/acquisition.h"

namespace vardbox {

namespace {
constexpr uint8_t kLeftSide = 1;
constexpr uint8_t kRightSide = 2;
// The step's own images are foot 1 of the stream.
constexpr uint8_t kStepFoot = 1;
// The point looked at lies this share of the images into the step.
constexpr int kLookAheadDivisor = 6;
}  // namespace

uint8_t TAcqui::OrderFeet() {
  if (Results.size() < std::size_t{NbImages} + 2) return kLeftSide;
  const TResultPoint a = Results[0].Centre;
  // The latest valid centre at or before the look-ahead image, back to image 1 at most.
  int k = NbImages / kLookAheadDivisor;
  while (k > 1 && !Results[k].Centre.Valid) --k;
  const TResultPoint b = Results[k].Centre;

  uint8_t side;
  bool clockwise;
  if (a.X > b.X) {
    side = a.Y > b.Y ? kRightSide : kLeftSide;
    clockwise = true;
  } else {
    side = a.Y > b.Y ? kLeftSide : kRightSide;
    clockwise = false;
  }
  RotateImages(kStepFoot, clockwise);
  CenterVertically(kStepFoot);
  CenterHorizontally(kStepFoot);
  return side;
}

}  // namespace vardbox
