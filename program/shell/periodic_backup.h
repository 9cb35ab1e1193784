// The periodic backup made when the program closes: the data files (a SQLite database
// through SQLite's online backup, never as a live file), then the documents and movies
// folders; and the counter of closes that decides when the next one is due.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vard99 {

// Copies `source`, as a subfolder of its own name, into `destination`, overwriting;
// both texts are trimmed and lose a trailing separator. False when anything failed.
bool CopyFolderInto(const std::string& source, const std::string& destination);

// Copies every non-empty file of `dataFolder` into `backupFolder`, and the two folders
// as subfolders; the names of what could not be copied (empty when all went well).
std::vector<std::string> BackUp(const std::filesystem::path& dataFolder,
                                const std::filesystem::path& documents,
                                const std::filesystem::path& movies,
                                const std::filesystem::path& backupFolder);

// The SaveIndex written at close: 0 after a backup made, one more when the backup folder
// exists, 0 without one; a failed backup keeps the index so the next close tries again.
int NextSaveIndex(int saveIndex, bool backupDue, bool backupFolderExists, bool backupFailed);

}  // namespace vard99
