/*
 * Sets a file aside in a sub-folder next to it: the folder is made, a free name looked for, the
 * file renamed and the outcome logged, whether the move worked or not.
 */
#include "exchange/refused_files.h"

#include "shell/app_log.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

// Names tried before giving up: more refusals than that of one name is no practice's day.
constexpr int kMostNames = 1000;

std::optional<fs::path> FreeName(const fs::path& folder, const fs::path& name) {
  std::error_code ec;
  for (int n = 0; n < kMostNames; ++n) {
    const fs::path candidate =
        folder / (n == 0 ? name
                         : fs::path(name.stem().string() + "-" + std::to_string(n) +
                                    name.extension().string()));
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> MoveToRefused(const fs::path& file, const std::string& why) {
  const fs::path folder = file.parent_path() / kRefusedFolder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const auto target = FreeName(folder, file.filename());
  // Skipped when the folder could not be made; ec then still holds that reason for the log line.
  if (!ec && target) fs::rename(file, *target, ec);
  if (ec || !target) {
    WriteAppLog("Fichier refusé " + file.string() + " : " + why + " ; déplacement dans " +
                folder.string() + " impossible" + (ec ? " : " + ec.message() : ""));
    return std::nullopt;
  }
  WriteAppLog("Fichier refusé " + file.string() + " : " + why + " ; déplacé dans " +
              target->string());
  return target;
}

}  // namespace vard99
