// The folders a delete of an export must never reach: the system's home folder, its
// DATA folder, the database's folder and the user's home, and whatever holds them.
#pragma once

#include <filesystem>
#include <vector>

namespace vard99 {

// The first of `kept` (or the user's home) that `folder` is or holds, as the real
// path; empty when `folder` holds none of them. An empty `folder` holds the current one.
std::filesystem::path KeptFolderWithin(const std::filesystem::path& folder,
                                       const std::vector<std::filesystem::path>& kept);

}  // namespace vard99
