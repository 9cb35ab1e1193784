// The picture one drawing paints into and where it goes once painted: straight into
// the caller's device context, into a 24-bit bitmap for a file or the clipboard, or
// into an off-screen picture copied once to the window (a paint box's image) or to the
// caller's device context.
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <optional>

#include "settings/drawing_state.h"

namespace platform {
class PaintBox;
}

namespace vardbox {

// The paint box a window handle names, or null for no window or another kind of object.
platform::PaintBox* PaintBoxOf(void* window);

class TDrawSurface {
 public:
  // Prepares the picture for a drawing of `rect` into `target` as the drawing state
  // asks (Drawing.DrawIntoDC, TargetIsDC, DrawToFile, DrawToClipboard). False when
  // there is nothing to draw into; the drawing then ends without output.
  bool Open(void* target, const TRect& rect);
  // Paints from the picture's top left corner.
  QPainter& Painter() { return *painter_; }
  // Sends the picture where it goes: the file (rendered again at print scale over
  // printWidthMm when Drawing.DrawPrintScale is set), the clipboard, or the target at
  // the rectangle's top left corner.
  void Output(int32_t printWidthMm);

 private:
  enum class Kind { Direct, Bitmap, Memory };

  Kind kind_ = Kind::Memory;
  TRect rect_;
  QImage picture_;
  std::optional<QPainter> own_;
  QPainter* painter_ = nullptr;
  platform::PaintBox* box_ = nullptr;
  QPainter* targetDc_ = nullptr;
};

// Fills `rect` of a window (or, when the drawing state says the target is a device
// context, of that painter) with `color`, and asks the window to repaint.
void FillTarget(void* target, const TRect& rect, const QColor& color);

}  // namespace vardbox
