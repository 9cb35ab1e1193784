// Keeping the mouse pointer inside a screen rectangle while the user drags in a window.
// Linux desktops give a program no portable confinement, so the rectangle is kept here
// and the pointer is brought back inside it at the clip and at every KeepCursorInClip,
// which the window calls on each mouse move; where the platform cannot move the pointer
// (Wayland, say) this does nothing.
#pragma once

#include <QPoint>
#include <QRect>

namespace vardbox {

// The rectangle's left, top, width and height, in screen pixels.
void ClipCursorTo(const QRect& rect);
void UnclipCursor();
void KeepCursorInClip();

// Where the pointer at `pos` belongs under the clip in force.
QPoint ClampToCursorClip(QPoint pos);

}  // namespace vardbox
