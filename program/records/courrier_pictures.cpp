/*
 * Scales a picture down to given limits, paints it on an opaque bitmap and inserts that into a
 * letter as hexadecimal rich-text data. The rich-text reader does the actual insertion at the
 * cursor.
 */
#include "records/courrier_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>

#include "records/rtf_reader.h"

namespace vard99 {

namespace {

// A bitmap file holds a 14-byte file header before the device-independent bitmap.
constexpr int kBitmapFileHeader = 14;

}  // namespace

QSize FittedPictureSize(QSize picture, int maxWidth, int maxHeight) {
  QSize b = picture;
  if (picture.width() <= 0 || picture.height() <= 0) return {};
  if (b.width() > maxWidth) b = QSize(maxWidth, maxWidth * picture.height() / picture.width());
  // The width is taken from the original proportions, not the narrowed size: 1000 x 2000 within
  // 600 x 800 becomes 600 x 1200, then 400 x 800.
  if (b.height() > maxHeight) b = QSize(maxHeight * picture.width() / picture.height(), maxHeight);
  return b;
}

bool InsertPicture(const QImage& picture, int maxWidth, QTextCursor& cursor, int maxHeight) {
  const QSize size = FittedPictureSize(picture.size(), maxWidth, maxHeight);
  // A very flat picture can round to a height of 0, as 3000 x 1 at width 600 does, and is refused
  // here.
  if (size.isEmpty()) return false;
  QImage bitmap(size, QImage::Format_RGB32);
  // Transparent parts of the picture come out white.
  bitmap.fill(Qt::white);
  {
    // The inner scope ends the painter before the bitmap is encoded.
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(bitmap.rect(), picture);
  }
  return InsertBitmapRtf(cursor, bitmap);
}

bool InsertBitmapRtf(QTextCursor& cursor, const QImage& bitmap) {
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  if (bitmap.isNull() || !bitmap.save(&buffer, "BMP") || file.size() <= kBitmapFileHeader)
    return false;
  const QByteArray rtf =
      "{\\rtf1 {\\pict\\dibitmap " + file.mid(kBitmapFileHeader).toHex() + " }}";
  ReadRtf(rtf, cursor);
  return true;
}

}  // namespace vard99
