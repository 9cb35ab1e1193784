/*
 * Checks how points are clamped to the rectangle that confines the pointer, a state shared between
 * calls, which each test releases before it ends.
 */
#include "forms/cursor_clip.h"

#include <gtest/gtest.h>

namespace vardbox {
namespace {

TEST(CursorClip, KeepsThePointerInsideTheRectangleUntilReleased) {
  ClipCursorTo(QRect(100, 50, 200, 100));  // left, top, width, height
  EXPECT_EQ(ClampToCursorClip({150, 80}), QPoint(150, 80));
  EXPECT_EQ(ClampToCursorClip({10, 10}), QPoint(100, 50));
  EXPECT_EQ(ClampToCursorClip({300, 150}), QPoint(299, 149));  // right and bottom exclusive
  EXPECT_EQ(ClampToCursorClip({500, 90}), QPoint(299, 90));
  KeepCursorInClip();
  UnclipCursor();
  EXPECT_EQ(ClampToCursorClip({10, 10}), QPoint(10, 10));
}

TEST(CursorClip, AnEmptyRectangleConfinesNothing) {
  // With right and bottom exclusive, this rectangle holds no pixel to clamp to.
  ClipCursorTo(QRect(100, 50, 0, 0));
  EXPECT_EQ(ClampToCursorClip({10, 10}), QPoint(10, 10));
  UnclipCursor();
}

}  // namespace
}  // namespace vardbox
