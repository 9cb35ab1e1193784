/*
 * Reduces a pass's result records to a plain curve, adds curves together and picks the pass
 * closest to a reference. TypicalPass compares both feet of a pass together through Deviation.
 */
#include "footprint/pass_curves.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace vard99 {

namespace {

double ValueOf(const TDrResultRec& r, PassQuantity quantity) {
  switch (quantity) {
    case PassQuantity::Surface:
      return r.F0;
    case PassQuantity::Pmax:
      return r.F1;
    case PassQuantity::Pmoy:
      return r.F2;
    default:
      // Force falls through to here, as does any value without a case of its own.
      return r.F5;
  }
}

}  // namespace

PassCurve PassCurveOf(const TDrResultList& records, PassQuantity quantity) {
  PassCurve curve;
  // Without this return, size() - 1 below would wrap round to a huge reservation.
  if (records.empty()) return curve;
  curve.reserve(records.size() - 1);
  for (std::size_t i = 0; i + 1 < records.size(); ++i)
    if (const auto* r = std::get_if<TDrResultRec>(&records[i])) curve.push_back(ValueOf(*r, quantity));
  return curve;
}

PassCurve SumCurve(const PassCurve& a, const PassCurve& b) {
  PassCurve sum(std::max(a.size(), b.size()), 0.0);
  for (std::size_t i = 0; i < sum.size(); ++i)
    sum[i] = (i < a.size() ? a[i] : 0.0) + (i < b.size() ? b[i] : 0.0);
  return sum;
}

int TypicalPass(const PassCurve& reference, const std::vector<PassCurve>& left,
                const std::vector<PassCurve>& right) {
  const std::size_t passes = std::min(left.size(), right.size());
  if (passes == 1) return 0;
  int chosen = -1;
  double best = 0;
  for (std::size_t p = 0; p < passes; ++p) {
    // Rounding comes before the comparison: a sum of 0.4 becomes 0 and drops the pass, while 2.9
    // and 3.4 both become 3 and the earlier pass stays.
    const double d = std::nearbyint(Deviation(reference, left[p]) + Deviation(reference, right[p]));
    if (d != 0 && (chosen < 0 || d < best)) {
      chosen = static_cast<int>(p);
      best = d;
    }
  }
  return chosen;
}

}  // namespace vard99
