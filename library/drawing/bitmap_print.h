// Bitmap files redrawn at print scale: the drawn content is found, cut out and
// stretched to a given size in millimetres at the printer's resolution.
#pragma once

#include <filesystem>

#include "drawing/print_resolution.h"

namespace vardbox {

constexpr int kBitmapDone = 1;
constexpr int kBitmapUnreadable = -1;  // missing, or neither a 24-bit nor a 32-bit bitmap
constexpr int kBitmapNoContent = -2;   // no content box to scale, or unreadable
constexpr int kBitmapNotWritten = -3;  // the scaled picture could not be made or saved

// A box about two pixels outside the content on each side.
struct TBitmapBounds {
  int minX = 0;
  int minY = 0;
  int maxX = 0;
  int maxY = 0;
};

// A pixel is content unless one of its colour bytes is 255. kBitmapDone, also for a
// bitmap without content (minX = width, minY = height, maxX = maxY = 0), or
// kBitmapUnreadable.
int GetBitmapContentBounds(const std::filesystem::path& fileName, TBitmapBounds& bounds);

// Saves to dstFile (which may be srcFile) a new white 24-bit bitmap of size x 1.6 / 254
// inch a side at the print resolution, with the content of srcFile stretched in its
// centre to the share of `size` that the content takes of the source's width and height.
// kBitmapDone, kBitmapUnreadable when srcFile does not exist, kBitmapNoContent, or
// kBitmapNotWritten; dstFile is replaced whole or not at all. The first form takes the
// resolution from PrintResolution().
int ScaleBitmapForPrint(const std::filesystem::path& srcFile, const std::filesystem::path& dstFile,
                        int size);
int ScaleBitmapForPrint(const std::filesystem::path& srcFile, const std::filesystem::path& dstFile,
                        int size, TPrintResolution resolution);

}  // namespace vardbox
