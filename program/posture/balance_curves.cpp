/*
 * Turns the loads of one take into whole gauge points, keeps running statistics of a foot's
 * values, and thins a long curve for drawing while keeping its peaks.
 */
#include "posture/balance_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vard99 {

int GaugeValue(float load) {
  return static_cast<int>(std::clamp(std::nearbyint(double(load)), 0.0, 100.0));
}

std::string ShortestText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

void FootStatistics::Reset() {
  // The limits start crossed, so the first value within 0..100 sets both.
  max_ = 0;
  min_ = 100;
  sum_ = 0;
  count_ = 0;
}

void FootStatistics::Append(int value) {
  max_ = std::max(max_, double(value));
  min_ = std::min(min_, double(value));
  sum_ += value;
  ++count_;
}

int FootStatistics::Moy() const {
  if (count_ == 0) return 0;
  return static_cast<int>(std::nearbyint(double(sum_) / double(count_)));
}

std::vector<size_t> EnvelopeIndices(const std::vector<int>& values, size_t limit) {
  std::vector<size_t> indices;
  const size_t count = values.size();
  if (count <= limit || limit < 3) {
    indices.resize(count);
    for (size_t i = 0; i < count; ++i) indices[i] = i;
    return indices;
  }
  // Each stretch gives at most two points and one is kept for the last value: a limit of 9 gives 4
  // stretches and at most 4 * 2 + 1 = 9 points.
  const size_t stretches = (limit - 1) / 2;
  indices.reserve(limit);
  for (size_t s = 0; s < stretches; ++s) {
    const size_t first = s * count / stretches;
    const size_t end = (s + 1) * count / stretches;
    size_t low = first, high = first;
    for (size_t i = first; i < end; ++i) {
      if (values[i] < values[low]) low = i;
      if (values[i] > values[high]) high = i;
    }
    indices.push_back(std::min(low, high));
    if (low != high) indices.push_back(std::max(low, high));
  }
  // The last value may already be the extreme of its stretch and must not appear twice.
  if (indices.back() != count - 1) indices.push_back(count - 1);
  return indices;
}

std::vector<BalancePoint> PassPoints(const BalanceTake& take) {
  std::vector<BalancePoint> points;
  points.reserve(take.readings.size());
  for (const BalanceLoads& loads : take.readings) {
    if (loads.left == 0 && loads.right == 0) continue;
    points.push_back({GaugeValue(loads.left), GaugeValue(loads.right)});
  }
  return points;
}

}  // namespace vard99
