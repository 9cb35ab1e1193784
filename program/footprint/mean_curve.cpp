/*
 * Averages curves of unequal length point by point and sums the distance between two curves over
 * their shared points.
 */
#include "footprint/mean_curve.h"

#include <algorithm>
#include <cmath>

namespace vard99 {

ImageCurve MeanCurve(const std::vector<const ImageCurve*>& curves) {
  std::size_t length = 0;
  for (const ImageCurve* c : curves) length = std::max(length, c->size());
  ImageCurve mean(length, 0.0);
  for (std::size_t i = 0; i < length; ++i) {
    double sum = 0;
    int count = 0;
    for (const ImageCurve* c : curves)
      if (i < c->size()) {
        sum += (*c)[i];
        ++count;
      }
    // Below length at least one curve reaches i, so count is never zero here: {2, 4} and {6} give
    // {4, 4}.
    mean[i] = sum / count;
  }
  return mean;
}

double Deviation(const ImageCurve& reference, const ImageCurve& curve) {
  double sum = 0;
  for (std::size_t i = 0; i < std::min(reference.size(), curve.size()); ++i)
    sum += std::abs(reference[i] - curve[i]);
  return sum;
}

}  // namespace vard99
