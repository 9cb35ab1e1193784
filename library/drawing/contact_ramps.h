// The seven colour classes of the contact-duration maps, shortest contact first:
// blues for style 1 (contact duration), reds for style 2 (duration x pressure). Inline, so
// every unit shares one definition and a ramp handed out by reference is the same object.
#pragma once

#include <array>
#include <cstdint>

#include "drawing/palette.h"

namespace vardbox {

constexpr int kContactClassCount = 7;

using TContactRamp = std::array<uint32_t, kContactClassCount>;

inline constexpr TContactRamp kContactRampBlue = {
    ColorRef(160, 160, 255), ColorRef(120, 120, 255), ColorRef(80, 80, 255), ColorRef(40, 40, 255),
    ColorRef(0, 0, 255),     ColorRef(0, 0, 185),     ColorRef(0, 0, 115)};

inline constexpr TContactRamp kContactRampRed = {
    ColorRef(255, 175, 175), ColorRef(255, 125, 125), ColorRef(255, 75, 75), ColorRef(255, 25, 25),
    ColorRef(220, 25, 25),   ColorRef(185, 25, 25),   ColorRef(150, 25, 25)};

// Style 1 is the blue ramp; every other style the red one.
constexpr const TContactRamp& ContactRamp(int style) {
  return style == 1 ? kContactRampBlue : kContactRampRed;
}

}  // namespace vardbox
