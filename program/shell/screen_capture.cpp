/*
 * Composes a picture from the program's own windows instead of reading the screen, then hands it
 * to the clipboard or a file; a separate routine re-encodes a bitmap file as JPEG. Capture reports
 * a failed save by its result, the conversion by exceptions.
 */
#include "shell/screen_capture.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QWidget>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/jpeg_writer.h"

namespace vard99 {

namespace {

// The quality libjpeg uses when none is set.
constexpr int kDefaultJpegQuality = 75;

}  // namespace

QImage GrabScreenRect(const QRect& rect) {
  QImage picture(rect.size(), QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    const QRect area = window->geometry();
    if (!area.intersects(rect)) continue;
    // The offset moves screen coordinates into the picture: a window at (300, 200) with a
    // rectangle starting at (250, 180) is drawn at (50, 20). A negative offset is clipped by the
    // painter.
    painter.drawPixmap(area.topLeft() - rect.topLeft(), window->grab());
  }
  return picture;
}

bool CaptureScreenRect(const QRect& rect, const std::filesystem::path& file) {
  const QImage picture = GrabScreenRect(rect);
  if (file.empty()) {
    QApplication::clipboard()->setImage(picture);
    return true;
  }
  return picture.save(QString::fromStdString(file.string()));
}

bool BmpToJpg(const std::filesystem::path& bitmapFile, const std::filesystem::path& jpegFile) {
  const QImage picture(QString::fromStdString(bitmapFile.string()));
  if (picture.isNull()) throw std::runtime_error("Cannot read the picture " + bitmapFile.string());
  std::vector<uint8_t> stream;
  if (!platform::EncodeJpeg(picture, kDefaultJpegQuality, stream)) {
    throw std::runtime_error("Cannot encode the picture " + bitmapFile.string());
  }
  std::ofstream out(jpegFile, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
  // A file that could not be opened also leaves the stream failed, so one test serves both.
  if (!out) throw std::runtime_error("Cannot write " + jpegFile.string());
  return true;
}

}  // namespace vard99
