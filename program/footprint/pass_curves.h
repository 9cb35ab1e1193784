// The curves of the walkway passes as numbers: the values a pass's result records give
// for the chosen quantity, the mean of several passes point by point, and the pass that
// lies nearest the mean of all of them.
#pragma once

#include <vector>

#include "footprint/mean_curve.h"
#include "vardbox.h"

namespace vard99 {

using PassCurve = ImageCurve;  // one value per image of the pass

// The quantities of the pass chooser: 0 force, 1 surface, 2 peak pressure, 3 mean pressure.
enum class PassQuantity { Force = 0, Surface = 1, Pmax = 2, Pmoy = 3 };

// The records of one foot of a pass, valued by the quantity; the last record (the
// maximum image) is not part of the curve.
PassCurve PassCurveOf(const TDrResultList& records, PassQuantity quantity);

// Point i is the sum of the two curves' values there (one alone where the other ended).
PassCurve SumCurve(const PassCurve& a, const PassCurve& b);

// The pass whose left and right curves lie nearest the reference: the smallest non-zero
// rounded sum of both deviations, the lower pass on equal sums; pass 0 alone is chosen
// outright. -1 when every pass lies exactly on the reference.
int TypicalPass(const PassCurve& reference, const std::vector<PassCurve>& left,
                const std::vector<PassCurve>& right);

}  // namespace vard99
