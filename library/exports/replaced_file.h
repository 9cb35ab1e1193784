// Files that other programs read, written whole or not at all: the bytes go to a scratch
// file beside the target, which replaces the target only once everything is written.
#pragma once

#include <filesystem>
#include <string_view>

namespace vardbox {

// False, with the earlier target left as it was, when the folder is missing or refuses
// the file, or the target cannot be replaced (it is a folder, say).
bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes);

}  // namespace vardbox
