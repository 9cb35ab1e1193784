// Foot measures by shoe size, the references of the posture centre bases.
#pragma once

#include <array>
#include <cstdint>

namespace vardbox {

// One row per shoe size: a is the foot length in centimetres; b and c place the
// inter-malleolar axis and the support polygon's centre.
struct TShoeSize {
  float a;
  float b;
  float c;
};

constexpr uint16_t kSmallestShoeSize = 27;  // sizes below read this row
constexpr uint16_t kLargestShoeSize = 47;   // sizes above read this row

extern const std::array<TShoeSize, kLargestShoeSize - kSmallestShoeSize + 1> ShoeSizeTable;

// The row of a shoe size, sizes outside the table taking its nearest end.
const TShoeSize& ShoeSizeRow(uint16_t size);

}  // namespace vardbox
