/*
 * Compares the lateral and medial parts of a foot, by ratio or by difference, and gives the charts
 * a common range. LateralIndex and LateralDifferences compute from two part records, whereas
 * WalkwayLateralIndex picks a value already present in a record. The selector number chooses the
 * quantity throughout, and an unknown one gives 0.
 */
#include "footprint/lateral_index.h"

#include <algorithm>

namespace vard99 {

namespace {

// The force of one part: mean pressure over ten times the surface; pressures in another
// unit than kPa go to kPa first.
double PartForce(const TMedialResult& part, int pressureUnit) {
  // With unit 1, a mean of 100 over a surface of 50 gives 100 / 10 * 50 = 500.
  const double mean = pressureUnit == 1 ? part.PMoy : part.PMoy * 0.09807;
  return mean / 10 * part.Surface;
}

double Ratio(double numerator, double divisor) {
  return divisor != 0 ? numerator / divisor : 0;
}

}  // namespace

double LateralIndex(int quantity, const TMedialResult& lateral, const TMedialResult& medial,
                    int pressureUnit) {
  switch (quantity) {
    case kLatForces:
      if (static_cast<double>(medial.Surface) * medial.PMoy == 0) return 0;
      // Both parts are converted alike, so the unit cancels out here; in LateralDifferences it
      // does change the force.
      return Ratio(PartForce(lateral, pressureUnit), PartForce(medial, pressureUnit));
    case kLatSurfaces:
      return Ratio(lateral.Surface, medial.Surface);
    case kLatMeanPressures:
      return Ratio(lateral.PMoy, medial.PMoy);
    case kLatPeakPressures:
      return Ratio(lateral.PMax, medial.PMax);
    default:
      return 0;
  }
}

std::array<double, kLateralQuantities> LateralDifferences(const TMedialResult& lateral,
                                                          const TMedialResult& medial,
                                                          int pressureUnit) {
  // The order must follow LateralQuantity, so that the selector number can index the result.
  return {PartForce(lateral, pressureUnit) - PartForce(medial, pressureUnit),
          static_cast<double>(lateral.Surface) - medial.Surface,
          static_cast<double>(lateral.PMoy) - medial.PMoy,
          static_cast<double>(lateral.PMax) - medial.PMax};
}

float WalkwayQuantity(int quantity, const TDrResultRec& record) {
  switch (quantity) {
    case kLatForces:
      return record.F5;
    case kLatSurfaces:
      return record.F0;
    case kLatMeanPressures:
      return record.F2;
    case kLatPeakPressures:
      return record.F1;
    default:
      return 0;
  }
}

double WalkwayLateralIndex(int quantity, const std::vector<TDrResultRec>& records, int image) {
  const int count = static_cast<int>(records.size());
  // Images count from 1: image 7 of 5 records reads index 4, the last one, and image 0 gives -1.
  const int at = std::min(image, count) - 1;
  if (at < 0) return 0;  // an empty list (or no image) has no index
  return WalkwayQuantity(quantity, records[static_cast<size_t>(at)]);
}

ValueRange SharedLateralRange(std::optional<ValueRange> left, std::optional<ValueRange> right) {
  if (!left && !right) return {-1, 1};
  // A side without values borrows the other's range. Left 0.5 to 2 and right 1 to 3 give -0.5 to
  // 4.
  const ValueRange a = left ? *left : *right;
  const ValueRange b = right ? *right : *left;
  return {std::min(a.min, b.min) - 1, std::max(a.max, b.max) + 1};
}

}  // namespace vard99
