// The sensor-ageing rule: after a coupled recording the pressure-plate and posture-plate
// centres are compared, the last eight comparisons are kept as a ring in [Old] of
// Vardbox.ini, and five of them above a threshold raise the first and then the second
// ageing stage.
#pragma once

namespace vardbox {

inline constexpr const char* kAgeingSection = "Old";

// Millimetres added to the pressure-plate centre Y to bring it into the posture
// plate's frame, for a pressure plate `plateLengthMm` long.
double PlateCentreOffset(double plateLengthMm);

// One check of the ring for a measured DeltaY: advances idx; with `store` writes the
// check's slot and raises a stage when five slots are set. True when the acquisition
// is to be compensated.
bool AdvanceAgeingRing(float deltaY, bool store);

}  // namespace vardbox
