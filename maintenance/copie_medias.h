// Copy of the videos of an imported measurement into the movie folder.
#pragma once

#include <filesystem>
#include <string>

namespace harvel {

// The names come from another database: only a bare file name may reach the live
// folders, so that nothing outside them is read or written.
bool isPlainFileName(const std::string& name);

// Copies <source><left> and <source><right> (those not empty) to <destination>media<N>
// plus the name's extension, N taken from [Video] LastIndex of the program folder's
// settings file and moved past every copy, and renames them so. A name whose file is
// missing becomes empty (-2); one that cannot be copied, or that is not a plain file
// name, becomes empty (-3). Returns 1, the code of the last failure, or -1 without a
// settings file; both names empty give 1 and nothing else.
int CopieMedias(const std::filesystem::path& programFolder, const std::filesystem::path& source,
                const std::filesystem::path& destination, std::string& left, std::string& right);

}  // namespace harvel
