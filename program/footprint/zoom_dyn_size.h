// The zoom window of a step or a walk keeps the picture's proportions when resized: a
// walkway pass is three (long walkway) or two (short walkway) times as wide as high, a
// step of the small plates square.
#pragma once

#include "shell/plate_family.h"

namespace vard99 {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// Width of the window when it opens for a walkway family.
constexpr int kZoomDynWalkwayWidth = 1024;

// How wide the picture is for each unit of its height on that family's plate.
int ZoomDynRatio(PlateFamilyCode family);

// The window's size after the user made it `width` x `height`, the bar under the picture
// being `barHeight` high: the side the user left too long is shortened.
WindowSize KeptZoomDynSize(PlateFamilyCode family, int width, int height, int barHeight);

}  // namespace vard99
