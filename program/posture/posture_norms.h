// The norm look-up as the combined posture view asks it at every image: the norm key of
// a slot and the bounds of each parameter in that norm. What a slot's norm is gets read
// once and kept while the slot, the base of analysis and the norm option stay the same.
#pragma once

#include <array>
#include <cstdint>

#include "posture/t_normes.h"

namespace vard99 {

class PostureNorms {
 public:
  // The key of the norm that applies to slot 1 to 4; 0 when none.
  int32_t Key(int slot);
  // Every parameter's bounds in the norm of slot 1 to 4; none found when no norm applies.
  const AllNormBounds& Bounds(int slot);

 private:
  struct Entry {
    const TNormes* normes = nullptr;
    NormChoice choice;
    int32_t key = 0;
    AllNormBounds bounds{};
  };
  // The slot's norm, read anew when its inputs changed; none without the application's
  // look-up or for a slot outside 1 to 4.
  const Entry& For(int slot);

  std::array<Entry, 4> entries_{};
};

}  // namespace vard99
