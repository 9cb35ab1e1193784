// How long the application shows a control's hint (tool tip).
#pragma once

namespace vard99 {

// Every hint of the application stays `milliseconds` on screen; 0 gives the toolkit's
// own time back.
void SetHintDisplayTime(int milliseconds);

}  // namespace vard99
