/*
 * Paints a sensor image as grey squares and turns a picture, each on a white ground. The turn
 * visits every target pixel and asks where it comes from, so rounding leaves no holes in the
 * result.
 */
#include "drawing/rotation_pictures.h"

#include <QColor>
#include <QPainter>
#include <cstring>

#include "numeric/foot_rotation.h"

namespace vardbox {

namespace {

constexpr int kPixelBytes = 3;  // a 24-bit pixel

}  // namespace

QImage GreyPicture(std::span<const uint8_t> image, int columns, int lines, uint8_t threshold) {
  QImage picture(columns * kCellPixels, lines * kCellPixels, QImage::Format_RGB888);
  picture.fill(Qt::white);
  if (image.size() < static_cast<std::size_t>(columns) * lines) return picture;
  QPainter painter(&picture);
  for (int i = 0; i < lines; ++i) {
    for (int j = 0; j < columns; ++j) {
      const uint8_t v = image[static_cast<std::size_t>(i) * columns + j];
      // With a threshold of 0 the sensors of value 0 are painted too, as black squares.
      if (v < threshold) continue;
      painter.fillRect(j * kCellPixels, i * kCellPixels, kCellPixels, kCellPixels, QColor(v, v, v));
    }
  }
  return picture;
}

QImage RotatePicture(const QImage& source, int32_t angle) {
  // The copy below moves three bytes a pixel, so the source must have this format first.
  const QImage from = source.convertToFormat(QImage::Format_RGB888);
  QImage picture(from.size(), QImage::Format_RGB888);
  picture.fill(Qt::white);
  const TPictureRotation rotation(angle, from.width(), from.height());
  for (int y = 0; y < picture.height(); ++y) {
    // Rows are padded to a multiple of four bytes, so each is reached through its own scan line.
    uchar* line = picture.scanLine(y);
    for (int x = 0; x < picture.width(); ++x) {
      // No source point means the pixel stays white.
      if (const auto p = rotation.Source(x, y))
        std::memcpy(line + x * kPixelBytes, from.constScanLine(p->Y) + p->X * kPixelBytes,
                    kPixelBytes);
    }
  }
  return picture;
}

}  // namespace vardbox
