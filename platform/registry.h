// The registry, read only: registry.ini in the home folder, one section per key path
// ("[HKEY_LOCAL_MACHINE\Software\Quillomar\Verlink]"), one line per value.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

inline constexpr const char* kRegistryFileName = "registry.ini";

// The value under that key path; nothing when the key or the value is missing. Key
// paths and value names match without regard to case. An empty `home` stands for
// homeFolder(). A registry file above 1 MiB is damaged: it gives nothing, and a line on
// the error output says so.
std::optional<std::string> readRegistryValue(const std::string& keyPath,
                                             const std::string& valueName,
                                             const std::filesystem::path& home = {});

}  // namespace platform
