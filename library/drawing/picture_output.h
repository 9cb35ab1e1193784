// Where a finished picture goes besides a window: a BMP or JPEG file, or the clipboard.
#pragma once

#include <string>

class QImage;
class QString;

namespace vardbox {

// Quality of every JPEG the library writes: the class library's default setting.
constexpr int kJpegQuality = 90;

// The file name asks for a bitmap: its extension is ".bmp" in any case.
bool IsBitmapFileName(const std::string& fileName);

// Writes the picture as a BMP of its own depth, whatever the name's extension; the file is
// replaced whole or left as it was. True when written.
bool SaveBitmap(const QImage& picture, const QString& fileName);

// Writes the picture as a 24-bit BMP when the name says so, else as a JPEG stream of
// kJpegQuality. The file is replaced whole or left as it was; true when written.
bool SavePicture(const QImage& picture, const std::string& fileName);

// Puts the picture on the clipboard; false without a GUI application.
bool CopyPictureToClipboard(const QImage& picture);

}  // namespace vardbox
