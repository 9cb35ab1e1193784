// The size past which a profile file is left alone.
#pragma once

#include <cstdint>
#include <filesystem>

namespace platform {

// A profile file past this size is neither read (its keys read as their defaults) nor
// written: settings and layout files are a few kilobytes, and every read loads the whole
// file, so that one grown past it would stall the program.
constexpr std::uintmax_t kLargestIniFile = std::uintmax_t{1} << 20;

// True for an existing profile file past kLargestIniFile, which IniFile leaves alone.
bool iniFileTooLarge(const std::filesystem::path& path);

}  // namespace platform
