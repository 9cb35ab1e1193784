// Pictures of the program's own windows, and a bitmap file turned into a JPEG file.
#pragma once

#include <QImage>
#include <QRect>
#include <filesystem>

namespace vard99 {

// What the program's visible windows show inside `rect` (screen coordinates); the
// parts no window covers stay black.
QImage GrabScreenRect(const QRect& rect);

// The same picture saved to `file` (format from its extension) or, with an empty name,
// put on the clipboard. False when the file cannot be written.
bool CaptureScreenRect(const QRect& rect, const std::filesystem::path& file);

// Reads the bitmap and writes it as a JPEG file at the JPEG library's default quality;
// true. A file that cannot be read or written throws std::runtime_error.
bool BmpToJpg(const std::filesystem::path& bitmapFile, const std::filesystem::path& jpegFile);

}  // namespace vard99
