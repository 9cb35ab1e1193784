/*
 * Picks the folder the system keeps its files in and finds files whose letter case may differ from
 * the name asked for. homeFolder() gathers the environment and the candidate folders and leaves
 * the choice to homeFolderFrom(), which takes them as arguments. Both name lookups walk a path one
 * level at a time through findEntry(); they differ in what a missing level does.
 */
#include "platform/files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/text.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Where the home folder goes, below the user's home, when the executables' folder is
// read-only (an installed system).
constexpr const char* kUserDataFolder = ".local/share/vard";

bool isWritableFolder(const fs::path& folder) {
  std::error_code ec;
  // Creating an entry in a folder takes both write and search permission, hence the two flags.
  return !folder.empty() && fs::is_directory(folder, ec) &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

fs::path userHomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  return "/tmp";
}

// The entry of `folder` named `name` in any case: the exact one first, else the
// first of the others in byte order, so that the choice does not depend on the
// directory's order.
std::optional<fs::path> findEntry(const fs::path& folder, const fs::path& name) {
  std::error_code ec;
  const fs::path exact = folder / name;
  // symlink_status() does not follow links, so a link whose target is gone still counts as an
  // entry.
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  if (name == "." || name == "..") return std::nullopt;
  const std::string wanted = name.string();
  std::optional<fs::path> best;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path entry = it->path().filename();
    if (!equalsNoCase(entry.string(), wanted)) continue;
    if (!best || entry < best->filename()) best = it->path();
  }
  return best;
}

}  // namespace

fs::path homeFolderFrom(const std::string& vardHome, const fs::path& exeFolder,
                        const fs::path& userHome) {
  std::error_code ec;
  if (!vardHome.empty()) {
    fs::path folder = fs::absolute(vardHome, ec);
    if (ec) folder = vardHome;
    fs::create_directories(folder, ec);
    return folder;
  }
  // Not reached when vardHome is given, even if that folder could not be created.
  if (isWritableFolder(exeFolder)) return exeFolder;
  const fs::path folder = userHome / kUserDataFolder;
  fs::create_directories(folder, ec);
  return folder;
}

fs::path homeFolder() {
  const char* vardHome = std::getenv("VARD_HOME");
  return homeFolderFrom(vardHome != nullptr ? vardHome : "", executableFolder(), userHomeFolder());
}

fs::path executableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
  return fs::current_path(ec);
}

std::optional<fs::path> findFileNoCase(const fs::path& folder, const std::string& name) {
  if (name.empty()) return std::nullopt;
  fs::path current = folder;
  // relative_path() drops a leading slash, so "/DATA/x" is still looked up below `folder`.
  for (const fs::path& level : fs::path(name).relative_path()) {
    if (level.empty()) continue;  // a trailing separator
    std::optional<fs::path> next = findEntry(current, level);
    if (!next) return std::nullopt;
    current = *next;
  }
  return current;
}

fs::path resolveNoCase(const fs::path& folder, const std::string& name) {
  fs::path current = folder;
  bool found = true;
  for (const fs::path& level : fs::path(name).relative_path()) {
    if (level.empty()) continue;
    // After the first missing level the rest is appended as given: with just "DATA" on disk,
    // "data/New/a.ini" becomes "DATA/New/a.ini".
    std::optional<fs::path> next = found ? findEntry(current, level) : std::nullopt;
    found = next.has_value();
    current = found ? *next : current / level;
  }
  return current;
}

}  // namespace platform
