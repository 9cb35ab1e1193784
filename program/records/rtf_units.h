// Rich text measures lengths in twips (a twentieth of a point); the letter's document in
// pixels of a 96-dot inch, as the screen shows it: 15 twips to the pixel.
#pragma once

#include <cmath>

namespace vard99 {

inline constexpr double kTwipsPerPixel = 15.0;

inline double TwipsToPixels(int twips) {
  return twips / kTwipsPerPixel;
}

inline int PixelsToTwips(double pixels) {
  return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

}  // namespace vard99
