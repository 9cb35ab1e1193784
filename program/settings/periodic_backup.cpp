#include "settings/periodic_backup.h"

#include <sqlite3.h>

#include <QString>
#include <cctype>
#include <system_error>

#include "platform/ini.h"
#include "shell/app_log.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

fs::path CleanPath(const std::string& text) {
  std::string path = QString::fromStdString(text).trimmed().toStdString();
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

constexpr const char* kDefaultBackupFolderName = "data.sav";

// "c:\..." or any backslash: a folder of the Windows installation the file came from.
bool IsWindowsFolder(const std::string& text) {
  const bool drive = text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) != 0 &&
                     text[1] == ':';
  return drive || text.find('\\') != std::string::npos;
}

bool IsSqliteDatabase(const fs::path& file) {
  return file.extension() == ".sqlite" || file.extension() == ".db";
}

// The journal files of a SQLite database belong to its live state, not to a backup.
bool IsSqliteJournal(const fs::path& file) {
  const std::string name = file.filename().string();
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string end(suffix);
    if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
      return true;
  }
  return false;
}

// A consistent copy of a database that may be open and written at the same time.
bool BackUpSqlite(const fs::path& source, const fs::path& target) {
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  bool done = false;
  if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) == SQLITE_OK) {
    if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main")) {
      const int step = sqlite3_backup_step(backup, -1);
      done = sqlite3_backup_finish(backup) == SQLITE_OK && step == SQLITE_DONE;
    }
  }
  sqlite3_close(to);
  sqlite3_close(from);
  return done;
}

}  // namespace

fs::path DefaultBackupFolder(const fs::path& home) {
  return home / kDefaultBackupFolderName;
}

fs::path ReadBackupFolder(platform::IniFile& settings, const fs::path& home) {
  const fs::path fallback = DefaultBackupFolder(home);
  const std::string text =
      QString::fromStdString(settings.readString("Options", "SaveDir", "")).trimmed().toStdString();
  if (text.empty()) return fallback;
  if (!IsWindowsFolder(text)) {
    const fs::path folder(text);
    return folder.is_absolute() ? folder : home / folder;
  }
  settings.writeString("Options", "SaveDir", fallback.string());
  WriteAppLog("Répertoire de sauvegarde \"" + text + "\" remplacé par \"" + fallback.string() +
              "\"");
  return fallback;
}

bool BackupFolderReady(const fs::path& folder, const fs::path& home) {
  std::error_code ec;
  if (folder.empty()) return false;
  if (folder == DefaultBackupFolder(home)) fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

bool CopyFolderInto(const std::string& source, const std::string& destination) {
  const fs::path from = CleanPath(source);
  const fs::path into = CleanPath(destination);
  std::error_code ec;
  if (from.empty() || !fs::is_directory(from, ec)) return false;
  fs::copy(from, into / from.filename(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  return !ec;
}

std::vector<std::string> BackUp(const fs::path& dataFolder, const fs::path& documents,
                                const fs::path& movies, const fs::path& backupFolder) {
  std::vector<std::string> failed;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder, ec)) {
    std::error_code fileEc;
    if (!entry.is_regular_file(fileEc) || entry.file_size(fileEc) == 0) continue;
    const fs::path& file = entry.path();
    if (IsSqliteJournal(file)) continue;
    const fs::path target = backupFolder / file.filename();
    bool copied = false;
    if (IsSqliteDatabase(file)) {
      fs::remove(target, fileEc);
      copied = BackUpSqlite(file, target);
    } else {
      copied = fs::copy_file(file, target, fs::copy_options::overwrite_existing, fileEc);
    }
    if (!copied) failed.push_back(file.string());
  }
  if (ec) failed.push_back(dataFolder.string());
  for (const fs::path& folder : {documents, movies}) {
    if (!folder.empty() && fs::exists(folder, ec) &&
        !CopyFolderInto(folder.string(), backupFolder.string()))
      failed.push_back(folder.string());
  }
  return failed;
}

int NextSaveIndex(int saveIndex, bool backupDue, bool backupFolderExists, bool backupFailed) {
  if (backupFailed) return saveIndex;
  if (backupDue) return 0;
  return backupFolderExists ? saveIndex + 1 : 0;
}

}  // namespace vard99
