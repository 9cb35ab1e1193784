// Files from outside programs that were refused: moved once into "refused" beside them,
// so that the next start or request does not meet them again, and named in the log.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vard99 {

inline constexpr const char* kRefusedFolder = "refused";

// Moves `file` into the folder "refused" of its own folder, under a name free there
// ("patient-1.VDI" when "patient.VDI" is taken), and logs the move with `why`. The new
// place, or nullopt (logged) when the file could not be moved and stays where it was.
std::optional<std::filesystem::path> MoveToRefused(const std::filesystem::path& file,
                                                   const std::string& why);

}  // namespace vard99
