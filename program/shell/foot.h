// The foot of a slot, a step or a drawing, numbered as the library's calls take it.
#pragma once

#include <cstdint>

namespace vard99 {

enum Foot : uint8_t {
  kBothFeet = 0,  // not one foot of a pair: the image of both feet
  kLeftFoot = 1,
  kRightFoot = 2,
};

}  // namespace vard99
