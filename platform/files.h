// Where the system keeps its files, and lookups that ignore letter case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// $VARD_HOME when set, else the executables' folder when writable, else
// ~/.local/share/vard (created when missing).
std::filesystem::path homeFolder();

// Folder of the running executable.
std::filesystem::path executableFolder();

// The entry of `folder` whose name equals `name` without regard to case;
// an exact match wins over others.
std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& folder,
                                                    const std::string& name);

// The path to use for a named file: the existing entry of any case, else folder/name.
std::filesystem::path resolveNoCase(const std::filesystem::path& folder, const std::string& name);

}  // namespace platform
