/*
 * Holds one optional rectangle for the whole program and moves the pointer back to its nearest
 * inside point.
 */
#include "forms/cursor_clip.h"

#include <QCursor>
#include <algorithm>
#include <optional>

namespace vardbox {

namespace {
std::optional<QRect> clip;  // used from the GUI thread only
}

void ClipCursorTo(const QRect& rect) {
  clip = rect;
  KeepCursorInClip();
}

void UnclipCursor() {
  clip.reset();
}

void KeepCursorInClip() {
  if (!clip) return;
  const QPoint pos = QCursor::pos();
  const QPoint inside = ClampToCursorClip(pos);
  // Moving only when needed avoids a needless new mouse move event.
  if (inside != pos) QCursor::setPos(inside);
}

QPoint ClampToCursorClip(QPoint pos) {
  // std::clamp needs low <= high, which an empty rectangle breaks.
  if (!clip || clip->isEmpty()) return pos;
  return {std::clamp(pos.x(), clip->left(), clip->right()),
          std::clamp(pos.y(), clip->top(), clip->bottom())};
}

}  // namespace vardbox
