// The sensor grid of a plate: what coordinate conversions need of the plate.
#pragma once

#include <cstdint>

namespace vardbox {

struct TPlateGrid {
  uint16_t columns = 0;
  uint16_t lines = 0;
  float pitchX = 0;  // sensor pitch along a line, millimetres
  float pitchY = 0;  // sensor pitch from line to line, millimetres
};

}  // namespace vardbox
