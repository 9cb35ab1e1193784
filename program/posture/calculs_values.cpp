/*
 * Looks up one computed posture value of a loaded slot. The slot's kind picks the path: a
 * pressure-plate posture recording is read by a switch over its statistics block, anything else
 * through a table that names a block and an index. Both paths read numbers already stored in the
 * slot and derive only a few, and an empty result means that the value does not exist for that
 * slot.
 */
#include "posture/calculs_values.h"

#include <numbers>

#include "measurements/t_mesures.h"

namespace vard99 {

namespace {

constexpr double kMsPerSecond = 1000.0;

// Coupled: where each value stands, in the 41-value block (1) or the 46-value block (2).
struct BlockValue {
  CalculsValue value;
  int block;
  int index;
};
// The order of the rows is free, since the lookup compares the value; each value should appear
// once, because the first match wins.
constexpr BlockValue kCoupled[] = {{CalculsValue::Surface, 1, 1},
                                   {CalculsValue::Length, 1, 0},
                                   {CalculsValue::MeanX, 1, 11},
                                   {CalculsValue::MeanY, 1, 12},
                                   {CalculsValue::Lfs, 1, 25},
                                   {CalculsValue::Vfy, 1, 24},
                                   {CalculsValue::SpeedVariation, 1, 26},
                                   {CalculsValue::An02X, 2, 2},
                                   {CalculsValue::An02Y, 2, 3},
                                   {CalculsValue::An03X, 2, 4},
                                   {CalculsValue::An03Y, 2, 5},
                                   {CalculsValue::SdX, 1, 22},
                                   {CalculsValue::SdY, 1, 23},
                                   {CalculsValue::MeanSpeed, 1, 2},
                                   {CalculsValue::LengthX, 1, 31},
                                   {CalculsValue::LengthY, 1, 32},
                                   {CalculsValue::Correlation, 1, 30},
                                   {CalculsValue::XMax, 1, 18},
                                   {CalculsValue::XMin, 1, 20},
                                   {CalculsValue::YMax, 1, 19},
                                   {CalculsValue::YMin, 1, 21},
                                   {CalculsValue::MeanTilt, 1, 33},
                                   {CalculsValue::TiltSd, 1, 34},
                                   {CalculsValue::Offset, 1, 35},
                                   {CalculsValue::SlopeDegrees, 1, 29}};

std::optional<double> Coupled(const TMesureSlot& s, CalculsValue value) {
  for (const BlockValue& at : kCoupled) {
    if (at.value != value) continue;
    // Any block number other than 1 reads the spectrum block.
    const double v =
        at.block == 1 ? s.PostureStats.Value[at.index] : s.PostureSpectrum.Value[at.index];
    // The slope is stored in radians.
    return value == CalculsValue::SlopeDegrees ? v * 180.0 / std::numbers::pi : v;
  }
  return std::nullopt;
}

// The posture page's block of a pressure-plate recording: 0 length, 1 surface, 2 mean
// speed, 3 and 7 the lateral and antero-posterior speeds, 5 and 9 their spreads, 11 and
// 12 the mean position, 18 to 21 the extremes.
std::optional<double> PlatePosture(const TMesureSlot& s, CalculsValue value) {
  const float* v = s.PostureStats.Value;
  const double seconds = s.DurationMs / kMsPerSecond;
  switch (value) {
    case CalculsValue::Surface:
      return v[1];
    case CalculsValue::Length:
      return v[0];
    case CalculsValue::MeanX:
      return v[11];
    case CalculsValue::MeanY:
      return v[12];
    case CalculsValue::Lfs:
      // A surface of 0 would make the ratio below infinite or undefined, so there is no value
      // then.
      if (v[1] == 0) return std::nullopt;
      return static_cast<double>(v[0]) / v[1];
    case CalculsValue::SdX:
      return v[5];
    case CalculsValue::SdY:
      return v[9];
    case CalculsValue::MeanSpeed:
      return v[2];
    // The path along an axis is that axis's mean speed over the recording's duration.
    case CalculsValue::LengthX:
      // With a duration of 30000 ms, seconds is 30, and a mean speed of 4 gives a path of 120.
      return v[3] * seconds;
    case CalculsValue::LengthY:
      return v[7] * seconds;
    case CalculsValue::XMax:
      return v[18];
    case CalculsValue::XMin:
      return v[20];
    case CalculsValue::YMax:
      return v[19];
    case CalculsValue::YMin:
      return v[21];
    default:
      return std::nullopt;  // computed for the posture plate only
  }
}

}  // namespace

bool IsPlatePosture(const TMesureSlot& s) {
  return s.Kind == MeasureKind::Posture;
}

std::optional<double> CalculsValueOf(const TMesureSlot& s, CalculsValue value) {
  // A reset slot has key 0 and its blocks hold no measurement, so it yields nothing rather than
  // zeros.
  if (s.AcqKey <= 0) return std::nullopt;
  return IsPlatePosture(s) ? PlatePosture(s, value) : Coupled(s, value);
}

}  // namespace vard99
