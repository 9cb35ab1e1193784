/*
 * Turns a surface and mean pressure into a force, and a force into a percentage of one
 * program-wide reference.
 */
#include "measurements/force_percentage.h"

#include <algorithm>

namespace vard99 {

namespace {

// g/cm² to kPa.
constexpr float kKiloPascalPerGramCm2 = 0.09807f;
// kPa x cm² to force units of the curves.
constexpr float kPressureDivisor = 10.0f;

float& Current() {
  static float reference = 1.0f;
  return reference;
}

}  // namespace

float ZoneForce(float surface, float meanPressure, int pressureUnit) {
  if (pressureUnit == kPressureKiloPascal) return surface * (meanPressure / kPressureDivisor);
  // For example, 50 cm² at 200 g/cm² is 19.614 kPa, which gives 50 * 1.9614 = 98.07.
  return surface * (meanPressure * kKiloPascalPerGramCm2 / kPressureDivisor);
}

float ReferenceForce(const std::vector<float>& leftForces, const std::vector<float>& rightForces) {
  // Starting at 0 lets empty lists fall through to the result 1.
  float largest = 0.0f;
  for (const auto* forces : {&leftForces, &rightForces})
    for (float f : *forces) largest = std::max(largest, f);
  return largest == 0.0f ? 1.0f : largest;
}

float ForcePercentage(float force, float referenceForce) {
  // The reference must not be 0; 150 against 600 gives 25.
  return force * 100.0f / referenceForce;
}

float CurrentReferenceForce() {
  return Current();
}

void SetCurrentReferenceForce(float force) {
  Current() = force;
}

}  // namespace vard99
