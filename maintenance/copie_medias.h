// Copy of the videos of an imported measurement into the movie folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace harvel {

class RunFiles;

// Copies the regular file `from` to the new file `to`, following no link: a link, a
// folder or a device is refused (`isLink` then says whether it was a link).
bool copyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to,
                     bool* isLink = nullptr);

// The names come from another database: only a bare file name may reach the live
// folders, so that nothing outside them is read or written.
bool isPlainFileName(const std::string& name);

// Copies <source><left> and <source><right> (those not empty) to <destination>media<N>
// plus the name's extension, N taken from [Video] LastIndex of the program folder's
// settings file and moved past every copy, and renames them so. A name whose file is
// missing becomes empty (-2); one that cannot be copied, or that is not a plain file
// name, becomes empty (-3). Returns 1, the code of the last failure, or -1 without a
// settings file; both names empty give 1 and nothing else. A source that is a link is
// not followed: it is not copied (-3) and its path goes into `links`. With `run` the
// copies are made in the run's folder, to be moved into place at its commit.
int CopieMedias(const std::filesystem::path& programFolder, const std::filesystem::path& source,
                const std::filesystem::path& destination, std::string& left, std::string& right,
                RunFiles* run = nullptr, std::vector<std::filesystem::path>* links = nullptr);

}  // namespace harvel
