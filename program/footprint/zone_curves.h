// The curves of one zone of a foot from the library's zone records: one point per image
// after a leading 0, the foot's maximum image (the last record) left out. Force is in
// percent of the program's reference force.
#pragma once

#include <vector>

#include "vardbox.h"

namespace vard99::footprint {

struct ZoneCurves {
  std::vector<double> force, surface, meanPressure, maxPressure;
};

ZoneCurves CurvesOfZone(const std::vector<TZoneResultRec>& records, int pressureUnit,
                        float referenceForce);

// The figures of a zone at the foot's maximum image, for the Excel export.
struct ZoneAtMaximum {
  float force = 0;  // the zone force itself, not a percentage
  float surface = 0, maxPressure = 0, meanPressure = 0;
  int contactImages = 0;  // images whose surface is above 0
};
ZoneAtMaximum ZoneMaximum(const std::vector<TZoneResultRec>& records, int pressureUnit);

}  // namespace vard99::footprint
