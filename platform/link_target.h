// The file a save replaces when it is given a symbolic link.
#pragma once

#include <filesystem>

namespace platform {

// The file a path names once its symbolic links are followed, so that a save replaces
// that file and not the link; the path itself when it is no link. A dangling link gives
// the file it points to; a loop of links gives the path itself.
std::filesystem::path linkTarget(const std::filesystem::path& file);

}  // namespace platform
