/*
 * Picks where one drawing is painted and delivers it once it is done. Open chooses the route from
 * the drawing state and readies a painter, the caller paints through Painter, and Output sends the
 * off-screen picture to the file, the clipboard, the paint box or the caller's painter, tried in
 * that order. Output ends the painter that Open made, so nothing can be painted after it without
 * another Open. FillTarget needs no surface and colours a rectangle of the target directly.
 */
#include "drawing/draw_surface.h"

#include <utility>

#include "drawing/palette.h"
#include "settings/library_state.h"
#include "drawing/bitmap_print.h"
#include "drawing/picture_output.h"
#include "platform/canvas.h"
#include "platform/paint_box.h"

namespace vardbox {

namespace {

bool TargetIsPainter() {
  return Drawing.DrawIntoDC || Drawing.TargetIsDC;
}

// static_cast cannot check the type, so callers consult the drawing state before passing a target
// here. An inactive painter counts as none.
QPainter* ActivePainter(void* target) {
  if (target == nullptr || target == kNoWindow) return nullptr;
  auto* dc = static_cast<QPainter*>(target);
  return dc->isActive() ? dc : nullptr;
}

}  // namespace

platform::PaintBox* PaintBoxOf(void* window) {
  if (window == nullptr || window == kNoWindow) return nullptr;
  return qobject_cast<platform::PaintBox*>(static_cast<QObject*>(window));
}

bool TDrawSurface::Open(void* target, const TRect& rect) {
  rect_ = rect;
  if (Drawing.DrawIntoDC) {
    kind_ = Kind::Direct;
    painter_ = ActivePainter(target);
    return painter_ != nullptr;
  }
  const bool toFileOrClipboard = Drawing.DrawToFile || Drawing.DrawToClipboard;
  if (Drawing.TargetIsDC) {
    targetDc_ = ActivePainter(target);
    // A missing painter matters only when the picture would end there; file and clipboard output
    // never use targetDc_.
    if (!targetDc_ && !toFileOrClipboard) return false;
  } else if (!toFileOrClipboard) {
    box_ = PaintBoxOf(target);
    if (!box_) return false;
  }
  kind_ = toFileOrClipboard ? Kind::Bitmap : Kind::Memory;
  picture_ = QImage(rect.Width(), rect.Height(), QImage::Format_RGB32);
  if (picture_.isNull()) return false;
  picture_.fill(platform::colorFromRef(Palette.Color(kEntryBackground)));
  own_.emplace(&picture_);
  painter_ = &*own_;
  return true;
}

void TDrawSurface::Output(int32_t printWidthMm) {
  if (kind_ == Kind::Direct) return;
  // The painter must end before the picture is read or released, because Qt requires a paint
  // device to outlive its painter.
  own_.reset();
  painter_ = nullptr;
  if (Drawing.DrawToFile) {
    if (SavePicture(picture_, Drawing.DrawFileName) && Drawing.DrawPrintScale) {
      // A picture that cannot be scaled stays as it was written.
      ScaleBitmapForPrint(Drawing.DrawFileName, Drawing.DrawFileName, printWidthMm);
    }
  } else if (Drawing.DrawToClipboard) {
    CopyPictureToClipboard(picture_);
  } else if (box_) {
    // Only the pixels that differ from the box's picture are written and put on the
    // screen: at each animation step most of a footprint's square stays the same.
    box_->ensureSize();
    box_->putPicture(picture_, QPoint(rect_.Left, rect_.Top));
  } else if (targetDc_) {
    targetDc_->save();
    // Source mode replaces the target's pixels instead of blending with them; save and restore
    // keep the caller's own mode.
    targetDc_->setCompositionMode(QPainter::CompositionMode_Source);
    targetDc_->drawImage(rect_.Left, rect_.Top, picture_);
    targetDc_->restore();
  }
  picture_ = QImage();
}

void FillTarget(void* target, const TRect& rect, const QColor& color) {
  if (TargetIsPainter()) {
    if (QPainter* dc = ActivePainter(target)) {
      platform::Canvas canvas(*dc);
      canvas.fillRect(rect.Left, rect.Top, rect.Right, rect.Bottom, color);
    }
    return;
  }
  platform::PaintBox* box = PaintBoxOf(target);
  if (!box || rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  box->ensureSize();
  // Right and Bottom are exclusive, while a QRect made from two points includes both: Left 10 and
  // Right 20 cover columns 10 to 19.
  const QRect area = QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)) &
                     std::as_const(*box).image().rect();
  if (area.isEmpty()) return;
  QImage fill(area.size(), QImage::Format_RGB32);
  fill.fill(color);
  box->putPicture(fill, area.topLeft());
}

}  // namespace vardbox
