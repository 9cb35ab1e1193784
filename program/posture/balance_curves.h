// The arithmetic of the live balance display: the gauge value of a load, each foot's
// running maximum, mean and minimum, and what one display pass takes of the readings
// made since the previous pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "posture/balance_reading.h"

namespace vard99 {

// A load in percent as a gauge shows it: the nearest whole number (halves to the even
// one), within 0..100.
int GaugeValue(float load);

// A value in its shortest decimal form ("70", "62.5").
std::string ShortestText(double value);

// The statistics of one foot's curve, kept as the values are appended, so that a pass
// does not scan the whole curve.
class FootStatistics {
 public:
  FootStatistics() { Reset(); }
  // No values; Min 100 and Max 0.
  void Reset();
  void Append(int value);

  double Max() const { return max_; }
  double Min() const { return min_; }
  int64_t Count() const { return count_; }
  // The mean of the values rounded to a whole number; 0 without values.
  int Moy() const;

 private:
  double max_ = 0;
  double min_ = 100;
  int64_t sum_ = 0;
  int64_t count_ = 0;
};

// The gauge values of one reading.
struct BalancePoint {
  int left = 0;
  int right = 0;
};

// The indices of the values of a long curve that draw it within `limit` points: per
// stretch of the curve its lowest and its highest value, in their order, and the last
// value; every index when the curve has no more than `limit` values.
std::vector<size_t> EnvelopeIndices(const std::vector<int>& values, size_t limit);

// The points a display pass appends: one per reading made since the previous pass,
// without the readings where both loads are 0 (nobody on the plate).
std::vector<BalancePoint> PassPoints(const BalanceTake& take);

}  // namespace vard99
