// Where the next drawing goes: the rectangle of the last VDInitDraw and the output
// flags that the drawing exports set around a drawing to a file or the clipboard.
#pragma once

#include <cstdint>
#include <string>

namespace vardbox {

// A rectangle with exclusive right and bottom edges, as the host gives it.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  // Width and height as the views take them: 16-bit unsigned.
  uint16_t Width() const { return static_cast<uint16_t>(Right - Left); }
  uint16_t Height() const { return static_cast<uint16_t>(Bottom - Top); }
};

struct TDrawingState {
  TRect DrawRect;
  bool DrawToFile = false;  // the next drawings go to DrawFileName
  std::string DrawFileName;
  bool DrawPrintScale = false;  // a written file is rendered again at print scale
  bool DrawToClipboard = false;
  bool DrawIntoDC = false;  // the target is a device context drawn into straight
  bool TargetIsDC = false;  // the target is a device context; the picture is still built
};

extern TDrawingState Drawing;

}  // namespace vardbox
