// Where the next drawing goes: the rectangle of the last VDInitDraw and the output
// flags that the drawing exports set around a drawing to a file or the clipboard.
#pragma once

#include <cstdint>
#include <string>

#include "numeric/rect.h"

namespace vardbox {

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
