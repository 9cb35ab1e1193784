#include "platform/registry.h"

#include <cstdio>
#include <system_error>

#include "platform/files.h"
#include "platform/ini.h"

namespace platform {

namespace {

// The registry file holds a handful of keys; a larger one is damaged and is not
// parsed at every look-up of the start.
constexpr std::uintmax_t kMostRegistryBytes = std::uintmax_t{1} << 20;

}  // namespace

std::optional<std::string> readRegistryValue(const std::string& keyPath,
                                             const std::string& valueName,
                                             const std::filesystem::path& home) {
  const std::filesystem::path folder = home.empty() ? homeFolder() : home;
  const auto file = findFileNoCase(folder, kRegistryFileName);
  if (!file) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(*file, ec);
  if (ec || size > kMostRegistryBytes) {
    std::fprintf(stderr, "%s: %s, not read\n", file->c_str(),
                 ec ? ec.message().c_str() : "larger than 1 MiB");
    return std::nullopt;
  }
  const IniFile registry(*file);
  if (!registry.valueExists(keyPath, valueName)) return std::nullopt;
  return registry.readString(keyPath, valueName);
}

}  // namespace platform
