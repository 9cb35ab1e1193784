// The sizes the settings window shows for the database and the videos.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vard99 {

// Bytes of the files directly inside a folder (sub-folders are not counted); 0 when
// the folder is missing or unreadable.
uint64_t FilesSize(const std::filesystem::path& folder);

// "%5.1f Go" from a million kilobytes on, "%5.1f Mo" from a thousand, else "< 1 mo".
std::string SizeText(uint64_t bytes);

}  // namespace vard99
