// Pictures pass from the library to a report as a bitmap file of a bare name in the
// home folder, which the library writes there; the fill loads it at once and deletes
// it when it ends. The name is looked up without regard to case.
#pragma once

#include <QImage>
#include <filesystem>

namespace vard99 {

// The file every fill of the report module hands its pictures over in.
inline constexpr const char* kHandOverFile = "_SYSTEM.BMP";

// The hand-over file as it exists in `folder` (any case), or a null image.
QImage LoadHandOverPicture(const std::filesystem::path& folder);

// Deletes the hand-over file of any case, at the end of a fill.
void RemoveHandOverFile(const std::filesystem::path& folder);

}  // namespace vard99
