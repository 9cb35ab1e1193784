// Zip archives of bare file names, as the patient exchange files are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::archive {

// Reports the total byte count once, then each chunk of bytes done.
struct Progress {
  std::function<void(uint64_t total)> started;
  std::function<void(uint64_t done)> advanced;
};

// Writes `files` under their bare names into a new archive that replaces `destination`
// only once complete; an existing destination stays whole on failure. Returns the count
// of files stored, -1 on failure (with the reason in `error`).
int writeArchive(const std::filesystem::path& destination,
                 const std::vector<std::filesystem::path>& files, const Progress& progress,
                 std::string* error);

// True for a name that stays inside the folder it is unpacked into: no folder part,
// no "." or "..", no drive prefix.
bool isBareName(const std::string& name);

// What an unpack may write: each entry at most `largestEntry` bytes and at most
// `largestRatio` times its compressed size; all of them together at most `largestTotal`
// bytes and no more than the free space of the folder less `keepFree`.
struct UnpackLimits {
  uint64_t largestEntry = UINT64_MAX;
  uint64_t keepFree = 0;
  uint64_t largestTotal = UINT64_MAX;
  uint64_t largestRatio = UINT64_MAX;
};

// Unpacks every entry into `folder`. Refuses the whole archive, writing nothing, when an
// entry is not a bare name, is a link, declares more than the limits allow or no size.
// An entry that inflates past its declared size is stopped there and fails the unpack.
// Returns the count of files written, -1 on failure. `written` receives the names
// written, also on a failure part-way.
int extractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                   const Progress& progress, std::vector<std::string>* written,
                   std::string* error, const UnpackLimits& limits = {});

}  // namespace platform::archive
