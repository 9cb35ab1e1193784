// The export after each acquisition of edition 7: the measurement's pictures and files
// copied into the folder an outside program watches ([External] Dir), which is emptied
// first.
#pragma once

#include <filesystem>
#include <string>

namespace vard99 {

// The folder named by [External] Dir of the settings file (the link folder of the home
// folder by default or without the file), as a full path; empty when the value is
// empty.
std::filesystem::path LinkExportFolder(const std::filesystem::path& settingsFile,
                                       const std::filesystem::path& homeFolder);

// False for a folder that must never be emptied: none, the root, the user's home, the
// system's home folder itself.
bool MayEmptyFolder(const std::filesystem::path& folder, const std::filesystem::path& homeFolder);

// Removes the non-empty regular files directly in the folder; links and sub-folders stay.
void DeleteExportedFiles(const std::filesystem::path& folder);

// Copies the non-empty regular files directly in `from` into `to`; false when one fails.
bool CopyExportedFiles(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace vard99
