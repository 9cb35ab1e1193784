/*
 * Gathers the force of every image for foot 1 and foot 2 from the library and hands both series to
 * ReferenceForce.
 */
#include "footprint/reference_force.h"

#include <vector>

#include "measurements/force_percentage.h"
#include "vardbox.h"

namespace vard99::footprint {

float MeasurementReferenceForce(int32_t key) {
  // A key of 0 or less asks for no images, so ReferenceForce receives two empty series.
  const int count = key > 0 ? VDNbImg(key) : 0;
  const int unit = VDGetUnitPressure();
  std::vector<float> left, right;
  for (int i = 1; i <= count; ++i) {
    TDoraResult a, b;
    VDResult(key, static_cast<uint16_t>(i), 1, &a);
    VDResult(key, static_cast<uint16_t>(i), 2, &b);
    left.push_back(ZoneForce(a.Surface, a.PMoy, unit));
    right.push_back(ZoneForce(b.Surface, b.PMoy, unit));
  }
  return ReferenceForce(left, right);
}

}  // namespace vard99::footprint
