/*
 * Finds the folder an outside program watches, tells whether it may be emptied, empties it and
 * copies the exported files in. The functions share no state. DeleteExportedFiles does not ask
 * MayEmptyFolder itself, so its caller has to do so first.
 */
#include "exchange/link_folder_export.h"

#include <QDir>
#include <system_error>

#include "platform/ini.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultFolder = "link";

// is_regular_file follows links, hence the second test; a size that cannot be read comes back as
// the largest number, hence the last.
bool PlainFile(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.is_regular_file(ec) && !entry.is_symlink(ec) && entry.file_size(ec) > 0 && !ec;
}

// The folder's real path, without "..", links or a trailing separator, to compare.
fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  c = (ec ? p : c).lexically_normal();
  // "/a/b/" has an empty last part; its parent is "/a/b".
  if (c.has_relative_path() && !c.has_filename()) c = c.parent_path();
  return c;
}

}  // namespace

fs::path LinkExportFolder(const fs::path& settingsFile, const fs::path& homeFolder) {
  std::error_code ec;
  std::string dir = kDefaultFolder;
  if (fs::exists(settingsFile, ec))
    dir = platform::IniFile(settingsFile).readString("External", "Dir", kDefaultFolder);
  if (dir.empty()) return {};
  // Windows folders of older settings keep their meaning.
  for (char& c : dir)
    if (c == '\\') c = '/';
  const fs::path folder(dir);
  return folder.is_absolute() ? folder : homeFolder / folder;
}

bool MayEmptyFolder(const fs::path& folder, const fs::path& homeFolder) {
  if (folder.empty()) return false;
  const fs::path f = Canonical(folder);
  if (f == f.root_path()) return false;
  const fs::path userHome = Canonical(QDir::homePath().toStdString());
  return f != userHome && f != Canonical(homeFolder);
}

void DeleteExportedFiles(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_symlink(folder, ec) || !fs::is_directory(folder, ec)) return;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (PlainFile(entry)) fs::remove(entry.path(), ec);
}

bool CopyExportedFiles(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // Copying a file onto itself would fail, so one and the same folder counts as done.
  if (!fs::is_directory(from, ec) || Canonical(from) == Canonical(to)) return true;
  bool ok = true;
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    if (!PlainFile(entry)) continue;
    fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
    // The next copy overwrites ec, so the failure is remembered apart.
    if (ec) ok = false;
  }
  return ok;
}

}  // namespace vard99
