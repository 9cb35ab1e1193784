// The norm look-up as the combined posture view asks it at every image: the norm key of
// a slot, whether a parameter's value lies inside that norm and the norm's text. What a
// slot's norm is gets read once and kept while the slot, the base of analysis and the
// norm option stay the same.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "posture/t_normes.h"

namespace vard99 {

class PostureNorms {
 public:
  // The key of the norm that applies to slot 1 to 4; 0 when none.
  int32_t Key(int slot);
  // True when no norm applies or the value lies inside it.
  bool Inside(int slot, int parameter, float value);
  // The norm of the parameter as text; empty when none applies.
  QString Text(int slot, int parameter);

 private:
  struct Entry {
    const TNormes* normes = nullptr;
    NormChoice choice;
    int32_t key = 0;
    AllNormBounds bounds{};
  };
  // The slot's norm, read anew when its inputs changed; none without the application's
  // look-up or for a parameter it does not know.
  const Entry& For(int slot);
  const NormBounds& Bounds(int slot, int parameter);

  std::array<Entry, 4> entries_{};
};

}  // namespace vard99
