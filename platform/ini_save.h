// Several keys of a profile file written in one rewrite, and the clean-up of the
// temporary files that an interrupted rewrite leaves beside the file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini.h"

namespace platform {

struct IniEntry {
  std::string section;
  std::string key;
  std::string value;
};

// Writes every entry as IniFile::writeString would, in one rewrite of the file: a
// crash leaves all the old values or all the new ones. False, and nothing written,
// when a name cannot be held or the file cannot be written.
bool writeIniEntries(const std::filesystem::path& path, const IniFormat& format,
                     const std::vector<IniEntry>& entries);

// Removes the temporary files of saves of `file` by processes that no longer run.
void removeStaleIniTemporaries(const std::filesystem::path& file);

}  // namespace platform
