/*
 * Looks up files in a folder through platform::findFileNoCase; the order of the given names
 * decides which one wins, and an empty result means none was found.
 */
#include "maintenance/settings_files.h"

#include "platform/files.h"

namespace harvel {

std::optional<std::filesystem::path> firstExisting(const std::filesystem::path& folder,
                                                   std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (auto found = platform::findFileNoCase(folder, name)) return found;
  }
  return std::nullopt;
}

bool existsNoCase(const std::filesystem::path& folder, const char* name) {
  return platform::findFileNoCase(folder, name).has_value();
}

}  // namespace harvel
