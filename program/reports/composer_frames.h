// Where the six frames of the composed page sit on the printed page, row by row: 0 top
// left, 1 top right, ... 5 bottom right.
#pragma once

#include <QPointF>

namespace vard99 {

inline constexpr int kComposerFrames = 6;

// Left and top in report units, relative to the detail band; frame 0 for any other number.
inline QPointF ComposerFramePosition(int frame) {
  constexpr double kLefts[] = {15, 370};
  constexpr double kTops[] = {152, 403, 654};
  if (frame < 0 || frame >= kComposerFrames) frame = 0;
  return {kLefts[frame % 2], kTops[frame / 2]};
}

}  // namespace vard99
