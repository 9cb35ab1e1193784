// The display state of the loaded slots, borrowed by a window for its time and given
// back however it ends (an exception included).
#pragma once

#include <array>
#include <cstdint>

#include "shell/display_mode.h"

namespace vard99 {

class TMesures;

// DisplayMode and Foot of the four slots, put back when the keeper goes.
class SlotDisplayKeeper {
 public:
  explicit SlotDisplayKeeper(TMesures& model);
  ~SlotDisplayKeeper();
  SlotDisplayKeeper(const SlotDisplayKeeper&) = delete;
  SlotDisplayKeeper& operator=(const SlotDisplayKeeper&) = delete;

 private:
  TMesures& model_;
  std::array<DisplayMode, 4> modes_{};
  std::array<uint8_t, 4> feet_{};
};

// One slot made current with its foot and image for one drawing, and the current slot,
// the slot's foot and image put back afterwards.
class SlotDrawingScope {
 public:
  SlotDrawingScope(TMesures& model, int slot, uint8_t foot, int32_t image);
  ~SlotDrawingScope();
  SlotDrawingScope(const SlotDrawingScope&) = delete;
  SlotDrawingScope& operator=(const SlotDrawingScope&) = delete;

 private:
  TMesures& model_;
  int slot_;
  uint8_t current_, foot_;
  int32_t image_;
};

}  // namespace vard99
