#include "posture/calculs_values.h"

#include <numbers>

#include "shell/t_mesures.h"

namespace vard99 {

namespace {

constexpr double kMsPerSecond = 1000.0;

// Coupled: the index in the 41-value block (1) or the 46-value block (2).
struct BlockValue {
  int block;
  int index;
};

std::optional<BlockValue> CoupledIndex(CalculsValue value) {
  switch (value) {
    case CalculsValue::Surface: return BlockValue{1, 1};
    case CalculsValue::Length: return BlockValue{1, 0};
    case CalculsValue::MeanX: return BlockValue{1, 11};
    case CalculsValue::MeanY: return BlockValue{1, 12};
    case CalculsValue::Lfs: return BlockValue{1, 25};
    case CalculsValue::Vfy: return BlockValue{1, 24};
    case CalculsValue::SpeedVariation: return BlockValue{1, 26};
    case CalculsValue::An02X: return BlockValue{2, 2};
    case CalculsValue::An02Y: return BlockValue{2, 3};
    case CalculsValue::An03X: return BlockValue{2, 4};
    case CalculsValue::An03Y: return BlockValue{2, 5};
    case CalculsValue::SdX: return BlockValue{1, 22};
    case CalculsValue::SdY: return BlockValue{1, 23};
    case CalculsValue::MeanSpeed: return BlockValue{1, 2};
    case CalculsValue::LengthX: return BlockValue{1, 31};
    case CalculsValue::LengthY: return BlockValue{1, 32};
    case CalculsValue::Correlation: return BlockValue{1, 30};
    case CalculsValue::XMax: return BlockValue{1, 18};
    case CalculsValue::XMin: return BlockValue{1, 20};
    case CalculsValue::YMax: return BlockValue{1, 19};
    case CalculsValue::YMin: return BlockValue{1, 21};
    case CalculsValue::MeanTilt: return BlockValue{1, 33};
    case CalculsValue::TiltSd: return BlockValue{1, 34};
    case CalculsValue::Offset: return BlockValue{1, 35};
    case CalculsValue::SlopeDegrees: return BlockValue{1, 29};
  }
  return std::nullopt;
}

std::optional<double> Coupled(const TMesureSlot& s, CalculsValue value) {
  const std::optional<BlockValue> at = CoupledIndex(value);
  if (!at) return std::nullopt;
  const double v =
      at->block == 1 ? s.PostureStats.Value[at->index] : s.PostureSpectrum.Value[at->index];
  // The slope is stored in radians.
  return value == CalculsValue::SlopeDegrees ? v * 180.0 / std::numbers::pi : v;
}

// The posture page's block of a pressure-plate recording: 0 length, 1 surface, 2 mean
// speed, 3 and 7 the lateral and antero-posterior speeds, 5 and 9 their spreads, 11 and
// 12 the mean position, 18 to 21 the extremes.
std::optional<double> PlatePosture(const TMesureSlot& s, CalculsValue value) {
  const float* v = s.PostureStats.Value;
  const double seconds = s.DurationMs / kMsPerSecond;
  switch (value) {
    case CalculsValue::Surface: return v[1];
    case CalculsValue::Length: return v[0];
    case CalculsValue::MeanX: return v[11];
    case CalculsValue::MeanY: return v[12];
    case CalculsValue::Lfs:
      if (v[1] == 0) return std::nullopt;
      return static_cast<double>(v[0]) / v[1];
    case CalculsValue::SdX: return v[5];
    case CalculsValue::SdY: return v[9];
    case CalculsValue::MeanSpeed: return v[2];
    // The path along an axis is that axis's mean speed over the recording's duration.
    case CalculsValue::LengthX: return v[3] * seconds;
    case CalculsValue::LengthY: return v[7] * seconds;
    case CalculsValue::XMax: return v[18];
    case CalculsValue::XMin: return v[20];
    case CalculsValue::YMax: return v[19];
    case CalculsValue::YMin: return v[21];
    default: return std::nullopt;  // computed for the posture plate only
  }
}

}  // namespace

bool IsPlatePosture(const TMesureSlot& s) {
  return s.Kind == 'P';
}

std::optional<double> CalculsValueOf(const TMesureSlot& s, CalculsValue value) {
  if (s.AcqKey <= 0) return std::nullopt;
  return IsPlatePosture(s) ? PlatePosture(s, value) : Coupled(s, value);
}

}  // namespace vard99
