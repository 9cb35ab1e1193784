// What the foot results and the sensor-cell views measure with: the threshold above
// which a sensor counts as loaded and the factors of the current units. The exports and
// forms fill it from the library's settings and hand it down.
#pragma once

#include <cstdint>

namespace vardbox {

struct TMeasureSettings {
  uint8_t Threshold = 30;
  float PressureFactor = 1.0f;  // from g/cm²
  float SurfaceFactor = 1.0f;   // from cm²
  float LengthFactor = 1.0f;    // from mm
};

}  // namespace vardbox
