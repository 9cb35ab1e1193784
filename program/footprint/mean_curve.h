// Curves of one value per image, point by point: the mean of several curves, and how far
// a curve lies from a reference. The walkway passes and the multi-step recording's steps
// both choose their typical curve with these.
#pragma once

#include <vector>

namespace vard99 {

using ImageCurve = std::vector<double>;  // one value per image

// Point i is the mean of the curves that reach point i (the longest curve sets the
// length): curves of unequal length keep their tail in the mean.
ImageCurve MeanCurve(const std::vector<const ImageCurve*>& curves);

// The sum of |reference - curve| over the points both have.
double Deviation(const ImageCurve& reference, const ImageCurve& curve);

}  // namespace vard99
