// Pictures in a letter: the size a picture is inserted at, and its insertion at the
// selection as rich-text picture data (a device-independent bitmap).
#pragma once

#include <QSize>

class QImage;
class QTextCursor;

namespace vard99 {

// The largest inserted pictures: with "Plein écran" ticked, and without.
inline constexpr QSize kFullPictureMost(600, 800);
inline constexpr QSize kSmallPictureMost(300, 400);

// The picture's size, narrowed to the width, then lowered to the height, each keeping the
// proportions (integer division).
QSize FittedPictureSize(QSize picture, int maxWidth, int maxHeight);
// The picture drawn stretched into a bitmap of the fitted size, inserted at the cursor.
// False when there is nothing to insert.
bool InsertPicture(const QImage& picture, int maxWidth, QTextCursor& cursor, int maxHeight);
// The bitmap at the cursor, through the rich-text reader as "{\rtf1 {\pict\dibitmap ...}}".
bool InsertBitmapRtf(QTextCursor& cursor, const QImage& bitmap);

}  // namespace vard99
