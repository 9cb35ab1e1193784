// The unit texts shown after values, from the library's pressure unit and
// measurement system.
#pragma once

#include <QString>

namespace vard99 {

struct UnitLabels {
  QString Pressure;
  QString Surface;        // footprint surfaces
  QString Length;         // posture lengths
  QString Area;           // posture surfaces
  QString Speed;
  QString Weight;
  QString Height;         // patient height
  QString Spectrum;       // spectral amplitude axis
  QString InverseLength;
};

// Pressure unit 0 g/cm², 1 kPa, 2 N/cm²; system 0 metric, 1 imperial, 2 metric with
// pounds. Another system leaves all but the pressure text empty.
UnitLabels UnitLabelsFor(int pressureUnit, int measurementSystem);

}  // namespace vard99
