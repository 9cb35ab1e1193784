#include "platform/registry.h"

#include "platform/files.h"
#include "platform/ini.h"

namespace platform {

std::optional<std::string> readRegistryValue(const std::string& keyPath,
                                             const std::string& valueName,
                                             const std::filesystem::path& home) {
  const std::filesystem::path folder = home.empty() ? homeFolder() : home;
  const auto file = findFileNoCase(folder, kRegistryFileName);
  if (!file) return std::nullopt;
  const IniFile registry(*file);
  if (!registry.valueExists(keyPath, valueName)) return std::nullopt;
  return registry.readString(keyPath, valueName);
}

}  // namespace platform
