// The values of the parameter table ("Calculs et infos") for one loaded measurement.
// A coupled measurement gives them from its two stabilometry blocks; a posture
// measurement of the pressure plate from the one block its posture page shows, so that
// both windows give the same numbers; a value the recording does not have is none.
#pragma once

#include <optional>

namespace vard99 {

struct TMesureSlot;

enum class CalculsValue {
  Surface,
  Length,
  MeanX,
  MeanY,
  Lfs,  // a posture measurement: the length over the surface ("L/S") of its page
  Vfy,
  SpeedVariation,
  An02X,
  An02Y,
  An03X,
  An03Y,
  SdX,
  SdY,
  MeanSpeed,
  LengthX,
  LengthY,
  Correlation,
  XMax,
  XMin,
  YMax,
  YMin,
  MeanTilt,
  TiltSd,
  Offset,
  SlopeDegrees,
};

// The slot holds a posture measurement of the pressure plate ("P").
bool IsPlatePosture(const TMesureSlot& s);

std::optional<double> CalculsValueOf(const TMesureSlot& s, CalculsValue value);

}  // namespace vard99
