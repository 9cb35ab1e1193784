// The periodic backup made when the program closes: the data files (a SQLite database
// through SQLite's online backup, never as a live file), then the documents and movies
// folders; and the counter of closes that decides when the next one is due.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/alias.h"

namespace platform {
class IniFile;
}

namespace vard99 {

// The backup folder of a new installation: "data.sav" in the home folder.
std::filesystem::path DefaultBackupFolder(const std::filesystem::path& home);

// The backup folder [Options] SaveDir names, the default when it names none. A Windows
// folder read from an old settings file ("c:\kostra\data.sav") is replaced by the
// default in the file itself, with a line in the application log, so once only.
std::filesystem::path ReadBackupFolder(platform::IniFile& settings,
                                       const std::filesystem::path& home);

// Whether a backup can go into `folder`: the default folder is made when it is missing,
// any other must already exist.
bool BackupFolderReady(const std::filesystem::path& folder, const std::filesystem::path& home);

// Copies `source`, as a subfolder of its own name, into `destination`, overwriting;
// both texts are trimmed and lose a trailing separator. False when anything failed.
bool CopyFolderInto(const std::string& source, const std::string& destination);

// Copies every non-empty file of `dataFolder` (none when it is missing) into
// `backupFolder`, and the two folders as subfolders; the names of what could not be
// copied (empty when all went well).
std::vector<std::string> BackUp(const std::filesystem::path& dataFolder,
                                const std::filesystem::path& documents,
                                const std::filesystem::path& movies,
                                const std::filesystem::path& backupFolder);

// Backs up the database the alias names, wherever it lives: a SQLite file outside
// `dataFolder` through the online backup into a subfolder of the alias's name (one inside
// is among the data files), a PostgreSQL database through `pg_dump` in its custom format
// into "<database>[-<schema>]-<yyyy-mm-dd>.dump", the previous dump removed only once the
// new one is whole. What failed, named for the closing message (empty when all went well).
std::vector<std::string> BackUpDatabase(const std::optional<platform::db::Alias>& alias,
                                        const std::filesystem::path& dataFolder,
                                        const std::filesystem::path& backupFolder);

// The SaveIndex written at close: 0 after a backup made, one more when the backup folder
// exists, 0 without one; a backup that failed or could not be made (no folder) keeps the
// index, so the next close tries, and says so, again.
int NextSaveIndex(int saveIndex, bool backupDue, bool backupFolderExists, bool backupFailed);

}  // namespace vard99
