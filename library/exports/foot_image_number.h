// Image numbers of the read-back and result exports: counted from 1; in a two-feet
// acquisition a number above half the image count stands for the side's maximum image.
#pragma once

#include <cstdint>

#include "acquisition/acquisition.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

// The image number (from 1) that number n of `side` (1 left, another right) selects.
inline int32_t FootImageNumber(const TAcqui& a, int32_t n, uint8_t side) {
  if (a.TypeAcq != TAcqType::TwoFeet) return n;
  const int32_t half = a.NbImages / 2;
  if (n > half) return side == 1 ? a.NbImages + 1 : a.NbImages + 2;
  return side == 2 ? n + half : n;
}

}  // namespace vardbox
