// The rectangles the host gives and the drawings take.
#pragma once

#include <cstdint>

namespace vardbox {

// A rectangle with exclusive right and bottom edges, as the host gives it.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  // Width and height as the views take them: 16-bit unsigned.
  uint16_t Width() const { return static_cast<uint16_t>(Right - Left); }
  uint16_t Height() const { return static_cast<uint16_t>(Bottom - Top); }
};

}  // namespace vardbox
