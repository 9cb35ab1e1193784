/*
 * Turns a zone's records into plot points and into the figures of its last record, the maximum
 * image. Both functions get force from ZoneForce, but only the curves scale it against the
 * reference.
 */
#include "footprint/zone_curves.h"

#include "measurements/force_percentage.h"

namespace vard99::footprint {

ZoneCurves CurvesOfZone(const std::vector<TZoneResultRec>& records, int pressureUnit,
                        float referenceForce) {
  ZoneCurves c;
  const size_t images = records.empty() ? 0 : records.size() - 1;
  // The same leading 0 in all four keeps them equally long: image i stands at index i + 1, and no
  // records still give one point.
  for (auto* curve : {&c.force, &c.surface, &c.meanPressure, &c.maxPressure}) {
    curve->reserve(images + 1);
    curve->push_back(0);
  }
  for (size_t i = 0; i < images; ++i) {
    const TZoneResultRec& r = records[i];
    c.force.push_back(ForcePercentage(ZoneForce(r.Surface, r.PMoy, pressureUnit), referenceForce));
    c.surface.push_back(r.Surface);
    c.meanPressure.push_back(r.PMoy);
    c.maxPressure.push_back(r.PMax);
  }
  return c;
}

ZoneAtMaximum ZoneMaximum(const std::vector<TZoneResultRec>& records, int pressureUnit) {
  ZoneAtMaximum z;
  if (records.empty()) return z;
  const TZoneResultRec& last = records.back();
  z.surface = last.Surface;
  z.maxPressure = last.PMax;
  z.meanPressure = last.PMoy;
  z.force = ZoneForce(last.Surface, last.PMoy, pressureUnit);
  // The last record repeats an image as the maximum, so it is not counted.
  for (size_t i = 0; i + 1 < records.size(); ++i)
    if (records[i].Surface > 0) ++z.contactImages;
  return z;
}

}  // namespace vard99::footprint
