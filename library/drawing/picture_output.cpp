/*
 * Sends a finished picture to a file or to the clipboard. SavePicture chooses by the file name: a
 * bitmap goes through SaveBitmap, anything else is encoded in memory and passed to WriteFile. Both
 * ways write through a QSaveFile, so the target changes only at the commit.
 */
#include "drawing/picture_output.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/file_mode.h"
#include "platform/jpeg_writer.h"

namespace vardbox {

namespace {

constexpr const char* kBitmapExtension = ".bmp";

// Written aside and renamed, so a failed write leaves the earlier file whole.
bool WriteFile(const std::string& fileName, const char* data, qint64 size) {
  // Asked before the commit, because afterwards the file exists in either case. A file that was
  // already there does not get the new-file mode.
  const bool fresh = !std::filesystem::exists(fileName);
  QSaveFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(data, size) != size) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
  // A new picture is the user's file like any other, not a private one.
  if (fresh) platform::giveNewFileMode(fileName);
  return true;
}

}  // namespace

bool IsBitmapFileName(const std::string& fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  // The cast to unsigned char matters, as tolower is undefined for negative values. "A.BMP"
  // matches; a file named just ".bmp" has no extension for std::filesystem and so becomes a JPEG.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == kBitmapExtension;
}

bool SaveBitmap(const QImage& picture, const QString& fileName) {
  const bool fresh = !std::filesystem::exists(fileName.toStdString());
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!picture.save(&file, "BMP")) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
  if (fresh) platform::giveNewFileMode(fileName.toStdString());
  return true;
}

bool SavePicture(const QImage& picture, const std::string& fileName) {
  if (picture.isNull() || fileName.empty()) return false;
  // A picture without alpha is written with three bytes a pixel.
  if (IsBitmapFileName(fileName))
    return SaveBitmap(picture.convertToFormat(QImage::Format_RGB888),
                      QString::fromStdString(fileName));
  // The whole stream is built before the target is opened, so a failed encoding does not touch the
  // file.
  std::vector<uint8_t> stream;
  if (!platform::EncodeJpeg(picture, kJpegQuality, stream)) return false;
  return WriteFile(fileName, reinterpret_cast<const char*>(stream.data()),
                   static_cast<qint64>(stream.size()));
}

bool CopyPictureToClipboard(const QImage& picture) {
  // The cast yields null both without an application object and with a console-only
  // QCoreApplication; the clipboard needs the GUI one.
  if (picture.isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return false;
  QGuiApplication::clipboard()->setImage(picture.convertToFormat(QImage::Format_RGB888));
  return true;
}

}  // namespace vardbox
