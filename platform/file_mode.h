// Files written aside and renamed into place are made private (0600) by the toolkit's
// temporary files. Pictures, matrices and exports are the user's own files: a new one
// takes the mode any program's new file gets under the user's umask.
#pragma once

#include <filesystem>

namespace platform {

// 0666 less the process's umask, given to `file`; false when it could not be given.
bool giveNewFileMode(const std::filesystem::path& file);

}  // namespace platform
