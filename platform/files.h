// Where the system keeps its files, and lookups that ignore letter case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// $VARD_HOME when set, else the executables' folder when writable, else
// ~/.local/share/vard (created when missing).
std::filesystem::path homeFolder();

// The rule of homeFolder() with its inputs given: `vardHome` empty means unset.
std::filesystem::path homeFolderFrom(const std::string& vardHome,
                                     const std::filesystem::path& exeFolder,
                                     const std::filesystem::path& userHome);

// Folder of the running executable.
std::filesystem::path executableFolder();

// The entry of `folder` whose name equals `name` without regard to case;
// an exact match wins over others. `name` may hold several levels ("DATA/Sensor"),
// each matched the same way.
std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& folder,
                                                    const std::string& name);

// The path to use for a named file: the existing entry of any case, else folder/name
// (with the levels that do exist in their existing case).
std::filesystem::path resolveNoCase(const std::filesystem::path& folder, const std::string& name);

}  // namespace platform
