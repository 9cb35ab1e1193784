// The force of a zone or a whole foot from its surface and mean pressure, and the force
// percentage of the zone windows and the graph window: the force over the largest
// whole-foot force of the dynamic measurement the graph window last drew in force mode
// (not a share of body weight).
#pragma once

#include <vector>

namespace vard99 {

// The library's pressure unit codes.
enum PressureUnitCode : int {
  kPressureGramsPerCm2 = 0,
  kPressureKiloPascal = 1,
  kPressureNewtonPerCm2 = 2
};

// Force from a surface and a mean pressure in the library's units; a pressure in any unit
// but kPa is taken as g/cm² (also N/cm²), as the figures always were.
float ZoneForce(float surface, float meanPressure, int pressureUnit);

// The largest of the forces of either foot; 1 when it is 0, so that nothing divides by 0.
float ReferenceForce(const std::vector<float>& leftForces, const std::vector<float>& rightForces);

// The force in percent of the reference force.
float ForcePercentage(float force, float referenceForce);

// The reference force of the program: that of the last force curve drawn, 1 before any.
float CurrentReferenceForce();
void SetCurrentReferenceForce(float force);

}  // namespace vard99
