// The frames of a video export: each picture rendered into the hand-over bitmap, read
// back and added to the AVI writer.
#pragma once

#include <QSize>
#include <cstdint>
#include <functional>
#include <string>

#include "shell/display_mode.h"
#include "shell/measure_kind.h"

namespace platform {
class AviWriter;
}

namespace vard99 {

// The bitmap file the library and the posture view render a picture into, in the
// working folder.
inline constexpr const char* kHandOverBitmap = "_system.bmp";

// The frame size of a measurement: by its image size in bytes and its kind.
QSize VideoFrameSize(int32_t imageBytes, MeasureKind kind);

// One image of an acquisition into the hand-over bitmap at the frame size, as the
// analysis views show it; false when the library did not write it.
bool RenderImage(int32_t key, int32_t image, uint8_t foot, DisplayMode mode, QSize size);

// Frames 1..count: `render`(frame) leaves the picture in the hand-over bitmap, which is
// added to the writer; `afterFrame` runs after each. False with the reason in `error`.
bool AddRenderedFrames(platform::AviWriter& writer, int32_t count,
                       const std::function<bool(int32_t)>& render,
                       const std::function<void()>& afterFrame, std::string& error);

}  // namespace vard99
