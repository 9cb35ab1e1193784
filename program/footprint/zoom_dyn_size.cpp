/*
 * Fits the window to the picture's proportions, the bar's height being set aside first and added
 * back afterwards.
 */
#include "footprint/zoom_dyn_size.h"

namespace vard99 {

int ZoomDynRatio(PlateFamilyCode family) {
  switch (family) {
    case PlateFamilyCode::Walkway:
      return 3;
    case PlateFamilyCode::ShortWalkway:
      return 2;
    default:
      return 1;
  }
}

WindowSize KeptZoomDynSize(PlateFamilyCode family, int width, int height, int barHeight) {
  const int picture = height - barHeight;
  const int ratio = ZoomDynRatio(family);
  if (IsWalkwayFamily(family)) {
    // Short walkway, 900 x 400 with a bar of 40: 360 is under 450, so the width drops to 720.
    if (picture < width / ratio) return {ratio * picture, height};
    return {width, width / ratio + barHeight};
  }
  if (picture > width) return {picture, height};
  return {width, width + barHeight};
}

}  // namespace vard99
