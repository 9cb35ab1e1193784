// The lateral/medial comparison of one foot: the index of the lateral part over the
// medial part and their difference, for force, surface, mean and peak pressure. Plain
// arithmetic on the library's two records; the window reads and writes the rest.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "vardbox.h"

namespace vard99 {

// The quantities of the medio-lateral charts, in the order of their selector.
enum LateralQuantity : int { kLatForces = 0, kLatSurfaces = 1, kLatMeanPressures = 2, kLatPeakPressures = 3 };
inline constexpr int kLateralQuantities = 4;

// Lateral over medial for the quantity; 0 when the medial divisor is 0.
double LateralIndex(int quantity, const TMedialResult& lateral, const TMedialResult& medial,
                    int pressureUnit);

// Lateral minus medial, in selector order (force, surface, mean pressure, peak pressure).
std::array<double, kLateralQuantities> LateralDifferences(const TMedialResult& lateral,
                                                          const TMedialResult& medial,
                                                          int pressureUnit);

// A walkway step's index at image i: read from its ratio records, record min(i, count) - 1;
// 0 for an empty list.
double WalkwayLateralIndex(int quantity, const std::vector<TDrResultRec>& records, int image);

// The value of a walkway record for the quantity (sixth, first, third, second value).
float WalkwayQuantity(int quantity, const TDrResultRec& record);

// One vertical range for both charts, one unit of margin above and below their values.
struct ValueRange {
  double min = 0, max = 0;
};
ValueRange SharedLateralRange(std::optional<ValueRange> left, std::optional<ValueRange> right);

}  // namespace vard99
