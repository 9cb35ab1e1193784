// A chart's picture written where the user chose: a bitmap for a name ending in ".bmp"
// (in any case), else a JPEG file made from the bitmap "_system.bmp" of the current
// folder. The file appears only when complete: the picture goes to a temporary name in
// the chosen folder first, so a failed write leaves no half-written file behind.
#pragma once

#include <QImage>
#include <filesystem>

namespace vard99 {

// Throws std::runtime_error with a message for the user when the file cannot be written.
void SaveGraphPicture(const QImage& picture, const std::filesystem::path& chosen);

}  // namespace vard99
