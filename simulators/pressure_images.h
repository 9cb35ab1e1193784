// Plausible pressure images for the simulated plates: the footprint of a standing
// person and of a foot rolling from heel to toe. Images are one byte per sensor,
// line after line; x runs along the columns and y along the lines, in sensors.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace simulators {

enum class FootSide { kLeft, kRight };

// Where a foot stands.
struct FootPose {
  double heelX = 0;  // back of the heel
  double heelY = 0;
  double directionX = 0;  // unit vector from the heel towards the toes
  double directionY = -1;
  double length = 30;  // heel to toe tip, in sensors
  FootSide side = FootSide::kLeft;
};

// How it loads the plate.
struct FootLoad {
  // Negative: flat on the plate, standing. 0 to 1: the part of its contact in a
  // step, from heel strike to toe off.
  double phase = -1;
  double peak = 150;     // the highest value the foot reaches
  double heelShare = 1;  // standing only: above 1 more weight on the heel, below on the forefoot
};

// Adds a foot to the image, keeping the larger value where something is already drawn.
void DrawFoot(std::span<uint8_t> image, int columns, int lines, const FootPose& pose,
              const FootLoad& load);

// Both feet of a person standing with their feet centred at (centreX, centreY),
// facing (facingX, facingY), feet `footLength` sensors long; the weight sways
// slowly between the feet and between heels and forefeet as `frame` goes on.
void DrawStandingFeet(std::span<uint8_t> image, int columns, int lines, double centreX,
                      double centreY, double facingX, double facingY, double footLength, int frame);

// A square plate with a person standing in its middle, facing line 0.
std::vector<uint8_t> StandingFeetImage(int columns, int lines, int frame);

// Frames of one step over a square plate: empty, a foot rolling heel to toe, empty;
// `strength` scales how hard the foot presses. The foot stands upright (toes towards line
// 0), or `crossing` the plate along its columns (toes towards the last column), as a
// patient walks over a small plate for a step recorded alone.
constexpr int kStepCycleFrames = 100;
std::vector<uint8_t> StepImage(int columns, int lines, int frame, FootSide side = FootSide::kRight,
                               double strength = 1.0, bool crossing = false);

// A person walking along a walkway (columns along the walk, lines across), `seconds`
// after the first heel strike: steps of both feet, then the walkway is empty.
std::vector<uint8_t> WalkImage(int columns, int lines, double seconds);

}  // namespace simulators
