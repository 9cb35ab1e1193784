#include "simulators/pressure_images.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace simulators {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point of a profile along the foot: position from heel (0) to toe (1), half-width.
struct ProfilePoint {
  double u;
  double halfWidth;
};

// Half-widths of the footprint, as parts of the foot length, on its lateral and
// medial sides; the medial side lifts off the plate under the arch.
constexpr std::array<ProfilePoint, 8> kLateralProfile = {{{0.0, 0.05},
                                                          {0.05, 0.12},
                                                          {0.15, 0.14},
                                                          {0.45, 0.14},
                                                          {0.70, 0.17},
                                                          {0.85, 0.15},
                                                          {0.95, 0.10},
                                                          {1.0, 0.0}}};
constexpr std::array<ProfilePoint, 10> kMedialProfile = {{{0.0, 0.05},
                                                          {0.05, 0.12},
                                                          {0.15, 0.13},
                                                          {0.30, 0.07},
                                                          {0.45, 0.02},
                                                          {0.60, 0.09},
                                                          {0.72, 0.19},
                                                          {0.88, 0.17},
                                                          {0.95, 0.12},
                                                          {1.0, 0.0}}};

enum Region { kHeel, kMidfoot, kForefoot, kToes, kRegionCount };

// A pressure peak under the foot (u along, m towards the medial side).
struct Peak {
  double u, m, sigmaU, sigmaM, amplitude;
  Region region;
};

constexpr std::array<Peak, 7> kPeaks = {{
    {0.12, 0.00, 0.080, 0.10, 1.00, kHeel},       // heel
    {0.45, -0.09, 0.120, 0.05, 0.30, kMidfoot},   // lateral midfoot
    {0.72, 0.11, 0.050, 0.06, 0.80, kForefoot},   // first metatarsal head
    {0.73, 0.00, 0.050, 0.07, 0.95, kForefoot},   // second and third
    {0.70, -0.11, 0.050, 0.06, 0.60, kForefoot},  // fourth and fifth
    {0.92, 0.10, 0.035, 0.05, 0.75, kToes},       // hallux
    {0.90, -0.06, 0.030, 0.08, 0.35, kToes},      // lesser toes
}};

constexpr double kSoftTissue = 0.15;  // the light load of the whole footprint
constexpr int kLowestValue = 4;       // below it a sensor reads nothing

template <std::size_t N>
double HalfWidth(const std::array<ProfilePoint, N>& profile, double u) {
  for (std::size_t i = 1; i < N; ++i) {
    if (u <= profile[i].u) {
      const ProfilePoint& a = profile[i - 1];
      const ProfilePoint& b = profile[i];
      return a.halfWidth + (b.halfWidth - a.halfWidth) * (u - a.u) / (b.u - a.u);
    }
  }
  return 0;
}

// 0 before `from`, rising to 1 at `to`.
double Ramp(double x, double from, double to) {
  return std::clamp((x - from) / (to - from), 0.0, 1.0);
}

// The share of its load each region carries at a phase of the step.
std::array<double, kRegionCount> RollingWeights(double p) {
  return {
      (0.5 + 0.5 * Ramp(p, 0.0, 0.08)) * (1 - Ramp(p, 0.30, 0.55)),
      Ramp(p, 0.12, 0.30) * (1 - Ramp(p, 0.60, 0.75)),
      Ramp(p, 0.20, 0.40) * (1 + 0.2 * Ramp(p, 0.55, 0.75)) * (1 - Ramp(p, 0.85, 0.97)),
      Ramp(p, 0.45, 0.65) * (1 - Ramp(p, 0.90, 1.0)),
  };
}

std::array<double, kRegionCount> RegionWeights(const FootLoad& load) {
  if (load.phase >= 0) return RollingWeights(std::min(load.phase, 1.0));
  const double fore = 2 - load.heelShare;
  return {load.heelShare, 1.0, fore, 0.8 * fore};
}

// Which region's weight the soft tissue under position u follows.
double ContactWeight(const std::array<double, kRegionCount>& w, double u) {
  if (u < 0.30) return w[kHeel];
  if (u < 0.60) return std::max(w[kMidfoot], u < 0.4 ? w[kHeel] : w[kForefoot]);
  if (u < 0.85) return w[kForefoot];
  return std::max(w[kToes], w[kForefoot] * (1 - Ramp(u, 0.85, 0.95)));
}

// Turns a direction; positive degrees turn clockwise on the image (lines grow downwards).
void Rotate(double& x, double& y, double degrees) {
  const double a = degrees * kPi / 180;
  const double rx = x * std::cos(a) - y * std::sin(a);
  y = x * std::sin(a) + y * std::cos(a);
  x = rx;
}

}  // namespace

void DrawFoot(std::span<uint8_t> image, int columns, int lines, const FootPose& pose,
              const FootLoad& load) {
  const std::array<double, kRegionCount> weights = RegionWeights(load);
  // The side vector points to the foot's own left; that is the medial side of a right foot.
  const double sideX = pose.directionY;
  const double sideY = -pose.directionX;
  const double medialSign = pose.side == FootSide::kRight ? 1.0 : -1.0;
  for (int line = 0; line < lines; ++line) {
    for (int column = 0; column < columns; ++column) {
      const double dx = column + 0.5 - pose.heelX;
      const double dy = line + 0.5 - pose.heelY;
      const double u = (dx * pose.directionX + dy * pose.directionY) / pose.length;
      const double m = medialSign * (dx * sideX + dy * sideY) / pose.length;
      if (u < 0 || u > 1) continue;
      if (m > HalfWidth(kMedialProfile, u) || -m > HalfWidth(kLateralProfile, u)) continue;
      double value = kSoftTissue * ContactWeight(weights, u);
      for (const Peak& peak : kPeaks) {
        const double eu = (u - peak.u) / peak.sigmaU;
        const double em = (m - peak.m) / peak.sigmaM;
        value += peak.amplitude * weights[peak.region] * std::exp(-0.5 * (eu * eu + em * em));
      }
      const int level = static_cast<int>(std::lround(std::min(value, 1.0) * load.peak));
      if (level < kLowestValue) continue;
      uint8_t& sensor = image[static_cast<std::size_t>(line) * columns + column];
      sensor = static_cast<uint8_t>(std::max<int>(sensor, std::min(level, 255)));
    }
  }
}

void DrawStandingFeet(std::span<uint8_t> image, int columns, int lines, double centreX,
                      double centreY, double facingX, double facingY, double footLength,
                      int frame) {
  constexpr double kToeOutDegrees = 8;
  constexpr double kHeelSpacing = 0.2;  // each heel's distance from the middle, in foot lengths
  constexpr double kStandingPeak = 150;
  // Slow sways, left to right and heels to forefeet, of a few per cent.
  const double leftShare = 1 + 0.08 * std::sin(2 * kPi * frame / 160.0);
  const double heelShare = 1 + 0.10 * std::sin(2 * kPi * frame / 230.0 + 1);
  // The walker's left, in image coordinates (lines grow downwards).
  const double leftX = facingY;
  const double leftY = -facingX;
  for (FootSide side : {FootSide::kLeft, FootSide::kRight}) {
    const double sign = side == FootSide::kLeft ? 1.0 : -1.0;
    FootPose pose;
    pose.side = side;
    pose.length = footLength;
    pose.directionX = facingX;
    pose.directionY = facingY;
    Rotate(pose.directionX, pose.directionY, -sign * kToeOutDegrees);  // toes turned outwards
    pose.heelX = centreX - facingX * footLength / 2 + sign * leftX * kHeelSpacing * footLength;
    pose.heelY = centreY - facingY * footLength / 2 + sign * leftY * kHeelSpacing * footLength;
    FootLoad load;
    load.peak = kStandingPeak * (side == FootSide::kLeft ? leftShare : 2 - leftShare);
    load.heelShare = heelShare;
    DrawFoot(image, columns, lines, pose, load);
  }
}

std::vector<uint8_t> StandingFeetImage(int columns, int lines, int frame) {
  constexpr double kFootPart = 0.62;  // foot length as a part of the plate's length
  std::vector<uint8_t> image(static_cast<std::size_t>(columns) * lines);
  DrawStandingFeet(image, columns, lines, columns / 2.0, lines / 2.0, 0, -1, kFootPart * lines,
                   frame);
  return image;
}

std::vector<uint8_t> StepImage(int columns, int lines, int frame, FootSide side, double strength,
                               bool crossing) {
  constexpr int kContactStart = 20;
  constexpr int kContactFrames = 60;
  constexpr double kFootPart = 0.7;
  constexpr double kStepPeak = 230;
  std::vector<uint8_t> image(static_cast<std::size_t>(columns) * lines);
  const int inCycle = ((frame % kStepCycleFrames) + kStepCycleFrames) % kStepCycleFrames;
  if (inCycle < kContactStart || inCycle >= kContactStart + kContactFrames) return image;
  FootPose pose;
  pose.side = side;  // the heel in the middle: a left foot is the right one mirrored
  pose.length = kFootPart * lines;
  pose.heelX = columns / 2.0;
  pose.heelY = (lines + pose.length) / 2;
  if (crossing) {
    pose.length = kFootPart * columns;
    pose.directionX = 1;
    pose.directionY = 0;
    pose.heelX = (columns - pose.length) / 2;
    pose.heelY = lines / 2.0;
  }
  FootLoad load;
  load.phase = static_cast<double>(inCycle - kContactStart) / (kContactFrames - 1);
  load.peak = kStepPeak * strength;
  DrawFoot(image, columns, lines, pose, load);
  return image;
}

std::vector<uint8_t> WalkImage(int columns, int lines, double seconds) {
  constexpr double kFootLength = 26;     // sensors
  constexpr double kStepLength = 42;     // heel to heel of the next foot, in sensors
  constexpr double kStepWidth = 12;      // between the two feet's lines, in sensors
  constexpr double kFirstHeel = 6;       // column of the first heel strike
  constexpr double kStepPeriod = 0.55;   // seconds between two heel strikes
  constexpr double kContactTime = 0.68;  // seconds a foot stays on the walkway
  constexpr double kToeOutDegrees = 6;
  constexpr double kWalkPeak = 230;
  std::vector<uint8_t> image(static_cast<std::size_t>(columns) * lines);
  for (int step = 0;; ++step) {
    const double heelX = kFirstHeel + step * kStepLength;
    if (heelX + kFootLength > columns) break;  // off the end of the walkway
    const double phase = (seconds - step * kStepPeriod) / kContactTime;
    if (phase < 0) break;
    if (phase > 1) continue;
    FootPose pose;
    pose.side = step % 2 == 0 ? FootSide::kLeft : FootSide::kRight;
    const double sign = pose.side == FootSide::kLeft ? 1.0 : -1.0;
    pose.length = kFootLength;
    pose.directionX = 1;
    pose.directionY = 0;
    Rotate(pose.directionX, pose.directionY, -sign * kToeOutDegrees);  // toes turned outwards
    pose.heelX = heelX;
    pose.heelY = lines / 2.0 - sign * kStepWidth / 2;
    FootLoad load;
    load.phase = phase;
    load.peak = kWalkPeak;
    DrawFoot(image, columns, lines, pose, load);
  }
  return image;
}

}  // namespace simulators
