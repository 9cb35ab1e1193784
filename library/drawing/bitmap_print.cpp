#include "drawing/bitmap_print.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

#include "drawing/picture_output.h"

namespace vardbox {

namespace {

QString ToQString(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// Bits per pixel in a BMP file's header; 0 when the file is not a BMP.
int BmpBitCount(const std::filesystem::path& file) {
  constexpr std::streamsize kHeadBytes = 30;  // file header, info header up to its bit count
  unsigned char head[kHeadBytes] = {};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), kHeadBytes) || head[0] != 'B' || head[1] != 'M')
    return 0;
  return head[28] | head[29] << 8;
}

// The pixels of a 24-bit or 32-bit BMP file; a null image for anything else.
QImage LoadTrueColourBitmap(const std::filesystem::path& file) {
  const int bits = BmpBitCount(file);
  QImage image;
  if ((bits != 24 && bits != 32) || !image.load(ToQString(file), "BMP")) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

// Drawings are made on white with pure colours, so a saturated byte marks the background.
bool IsContent(QRgb pixel) {
  return qRed(pixel) != 255 && qGreen(pixel) != 255 && qBlue(pixel) != 255;
}

TBitmapBounds ContentBounds(const QImage& image) {
  const int width = image.width();
  const int height = image.height();
  TBitmapBounds b{width + 1, height + 1, 0, 0};
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (!IsContent(line[x])) continue;
      if (x < b.minX) b.minX = x - 1;
      if (y < b.minY) b.minY = y - 1;
    }
  }
  // The far edges are searched from the bottom right, the first line and column left out.
  for (int y = height - 1; y >= 1; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = width - 1; x >= 1; --x) {
      if (!IsContent(line[x])) continue;
      if (x > b.maxX) b.maxX = x + 1;
      if (y > b.maxY) b.maxY = y + 1;
    }
  }
  if (b.maxX > 1) ++b.maxX;
  if (b.maxY > 1) ++b.maxY;
  if (b.minX > 1) --b.minX;
  if (b.minY > 1) --b.minY;
  return b;
}

// Rounded to whole pixels; nothing when out of the range of a picture side.
std::optional<int> ToPixels(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= 0 && rounded <= std::numeric_limits<int>::max())) return std::nullopt;
  return static_cast<int>(rounded);
}

}  // namespace

int GetBitmapContentBounds(const std::filesystem::path& fileName, TBitmapBounds& bounds) {
  const QImage image = LoadTrueColourBitmap(fileName);
  if (image.isNull()) return kBitmapUnreadable;
  bounds = ContentBounds(image);
  return kBitmapDone;
}

int ScaleBitmapForPrint(const std::filesystem::path& srcFile, const std::filesystem::path& dstFile,
                        int size) {
  return ScaleBitmapForPrint(srcFile, dstFile, size, PrintResolution());
}

int ScaleBitmapForPrint(const std::filesystem::path& srcFile, const std::filesystem::path& dstFile,
                        int size, TPrintResolution resolution) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(srcFile, error)) return kBitmapUnreadable;
  const QImage source = LoadTrueColourBitmap(srcFile);
  if (source.isNull()) return kBitmapNoContent;
  const TBitmapBounds b = ContentBounds(source);
  // A box that spans no pixel: nothing to scale (a blank bitmap among them).
  if (b.maxX <= b.minX || b.maxY <= b.minY) return kBitmapNoContent;

  const double kx = static_cast<float>(resolution.x * 1.6 / 254);
  const double ky = static_cast<float>(resolution.y * 1.6 / 254);
  const double w = static_cast<double>(size) / source.width() * (b.maxX - b.minX + 1);
  const double h = static_cast<double>(size) / source.height() * (b.maxY - b.minY + 1);
  const auto newWidth = ToPixels(size * kx), newHeight = ToPixels(size * ky);
  const auto targetWidth = ToPixels(w * kx), targetHeight = ToPixels(h * ky);
  if (!newWidth || !newHeight || !targetWidth || !targetHeight) return kBitmapNotWritten;

  QImage scaled(*newWidth, *newHeight, QImage::Format_RGB888);
  if (scaled.isNull()) return kBitmapNotWritten;
  scaled.fill(Qt::white);
  QPainter painter;
  if (!painter.begin(&scaled)) return kBitmapNotWritten;
  const QRect target(*newWidth / 2 - *targetWidth / 2, *newHeight / 2 - *targetHeight / 2,
                     *targetWidth, *targetHeight);
  painter.drawImage(target, source, QRect(b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY));
  painter.end();

  return SaveBitmap(scaled, ToQString(dstFile)) ? kBitmapDone : kBitmapNotWritten;
}

}  // namespace vardbox
