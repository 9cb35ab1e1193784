/*
 * Copies the data folder, the documents and movies folders and the database into a backup folder
 * and reports what could not be copied. ReadBackupFolder chooses the folder and BackupFolderReady
 * tells whether it can be used. BackUp and BackUpDatabase then return the names of the failed
 * items, an empty list meaning success, and NextSaveIndex turns the outcome into the counter to
 * store. SQLite files go through SQLite's own backup interface and PostgreSQL through pg_dump;
 * both write a ".part" file that is renamed once complete.
 */
#include "settings/periodic_backup.h"

#include <sqlite3.h>

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/ini.h"
#include "shell/app_log.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

// Trailing separators are dropped because the filename of "/a/docs/" is empty, and CopyFolderInto
// needs "docs" to name the copy. A path that is just "/" keeps its one character.
fs::path CleanPath(const std::string& text) {
  std::string path = QString::fromStdString(text).trimmed().toStdString();
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

constexpr const char* kDefaultBackupFolderName = "data.sav";

// "c:\..." or any backslash: a folder of the Windows installation the file came from.
bool IsWindowsFolder(const std::string& text) {
  // A letter and a colon are enough, so "d:sauve" counts as well. The cast matters because isalpha
  // is undefined for negative char values, which accented letters can have.
  const bool drive = text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) != 0 &&
                     text[1] == ':';
  return drive || text.find('\\') != std::string::npos;
}

// Decides by extension alone. BackUp copies files with any other extension byte for byte.
bool IsSqliteDatabase(const fs::path& file) {
  return file.extension() == ".sqlite" || file.extension() == ".db";
}

// The journal files of a SQLite database belong to its live state, not to a backup.
bool IsSqliteJournal(const fs::path& file) {
  const std::string name = file.filename().string();
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string end(suffix);
    // The name must be longer than the suffix: "base.db-wal" is a journal, a file called just
    // "-wal" is not.
    if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
      return true;
  }
  return false;
}

// A consistent copy of a database that may be open and written at the same time, made
// beside the target and put in its place once whole: a failed copy keeps the previous.
bool BackUpSqlite(const fs::path& source, const fs::path& target) {
  const fs::path part = target.string() + ".part";
  std::error_code ec;
  // A part file left by an interrupted run is removed, so that the copy starts from an empty
  // database.
  fs::remove(part, ec);
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  bool done = false;
  if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_open_v2(part.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
          SQLITE_OK) {
    if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main")) {
      // -1 copies all pages in a single step. Anything but SQLITE_DONE, a busy or locked source
      // included, counts as failure.
      const int step = sqlite3_backup_step(backup, -1);
      // finish stands first in the condition because it must run even after a failed step: it
      // releases the backup object, which has to happen before the connections are closed.
      done = sqlite3_backup_finish(backup) == SQLITE_OK && step == SQLITE_DONE;
    }
  }
  // Both are closed whatever happened: SQLite may give a handle even when opening fails, and
  // closing a null one does nothing. The target must be closed before its file is renamed.
  sqlite3_close(to);
  sqlite3_close(from);
  if (done) fs::rename(part, target, ec);
  // Reached when the copy or the rename failed; no half-written part file stays beside the
  // backups.
  if (!done || ec) fs::remove(part, ec);
  return done && !ec;
}

// Whether `file` is `folder` or lies below it.
bool IsInside(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(file, ec);
  const fs::path b = fs::weakly_canonical(folder, ec);
  // Compares whole path components, not characters: "/srv/data/a.db" is inside "/srv/data", but
  // "/srv/data2/a.db" is not, since "data2" differs from "data". The paths are made canonical
  // first so that links and ".." do not mislead the comparison.
  const auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end == b.end();
}

// The schema is part of the stem, so dumps of two schemas of one database get different names and
// do not replace each other.
QString DumpStem(const platform::db::Alias& alias) {
  QString stem = QString::fromStdString(alias.database);
  if (!alias.schema.empty()) stem += QLatin1Char('-') + QString::fromStdString(alias.schema);
  return stem;
}

// The dump of a PostgreSQL database in pg_dump's custom format; its failure, named.
std::string DumpPostgres(const platform::db::Alias& alias, const fs::path& backupFolder) {
  const std::string what = "base \"" + alias.database + "\"";
  const QString program = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
  if (program.isEmpty()) return what + " (pg_dump introuvable)";
  const QString stem = DumpStem(alias);
  // The name carries the day alone, so a second dump on the same day replaces the first.
  const QString name = stem + QLatin1Char('-') +
                       QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                       QStringLiteral(".dump");
  const fs::path target = backupFolder / name.toStdString();
  const fs::path part = target.string() + ".part";
  QStringList arguments{QStringLiteral("--format=custom"),
                        QStringLiteral("--file=") + QString::fromStdString(part.string())};
  if (!alias.host.empty())
    arguments << QStringLiteral("--host=") + QString::fromStdString(alias.host);
  arguments << QStringLiteral("--port=") + QString::number(alias.port);
  if (!alias.user.empty())
    arguments << QStringLiteral("--username=") + QString::fromStdString(alias.user);
  if (!alias.schema.empty())
    arguments << QStringLiteral("--schema=") + QString::fromStdString(alias.schema);
  // Never a password question at closing: the password file or the environment gives it.
  arguments << QStringLiteral("--no-password")
            << QStringLiteral("--dbname=") + QString::fromStdString(alias.database);
  QProcess dump;
  dump.start(program, arguments);
  // -1 waits without a time limit, so the caller is blocked until pg_dump ends. A program that
  // fails to start gives false here and is reported through errorString below.
  const bool finished = dump.waitForStarted() && dump.waitForFinished(-1);
  std::error_code ec;
  if (!finished || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
    fs::remove(part, ec);
    // pg_dump's own first line says why, a server newer than itself included.
    const QString said = QString::fromLocal8Bit(dump.readAllStandardError())
                             .trimmed()
                             .section(QLatin1Char('\n'), 0, 0);
    return what + " (pg_dump : " + (said.isEmpty() ? dump.errorString() : said).toStdString() + ")";
  }
  fs::rename(part, target, ec);
  if (ec) {
    fs::remove(part, ec);
    return what + " (" + target.string() + ")";
  }
  // The earlier dumps of the same database go once the new one is whole.
  const QRegularExpression earlier(QLatin1Char('^') + QRegularExpression::escape(stem) +
                                   QStringLiteral("-\\d{4}-\\d{2}-\\d{2}\\.dump$"));
  for (const fs::directory_entry& entry : fs::directory_iterator(backupFolder, ec)) {
    const QString file = QString::fromStdString(entry.path().filename().string());
    // The dump just made matches the pattern too and is spared by its name. A failure to delete an
    // old dump does not make the backup fail.
    if (file != name && earlier.match(file).hasMatch()) fs::remove(entry.path(), ec);
  }
  return {};
}

}  // namespace

fs::path DefaultBackupFolder(const fs::path& home) {
  return home / kDefaultBackupFolderName;
}

// An empty setting gives the default folder and is left unwritten. A relative folder is taken
// below home: "sauve" becomes home / "sauve". A Windows path is replaced in the settings as well,
// so the replacement is logged once and not at each start.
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
  // Just the default folder is created on demand. A folder chosen by the user, on a removable disk
  // for example, must already exist; otherwise the answer is false and nothing is created in its
  // place.
  if (folder == DefaultBackupFolder(home)) fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

// Copies the folder itself and not just its content: "/a/docs" into "/b" gives "/b/docs". Existing
// files are overwritten, and files since deleted from the source stay in the copy.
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
    // Errors on single files have their own code, so that ec still tells after the loop whether
    // the data folder could be opened.
    std::error_code fileEc;
    // Subfolders and empty files are passed over without being reported.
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
  // No data folder is nothing to copy: the database may live elsewhere, backed up apart.
  if (ec && ec != std::errc::no_such_file_or_directory) failed.push_back(dataFolder.string());
  // An unset or absent folder is skipped and is no failure; one that exists but cannot be copied
  // is reported by its path.
  for (const fs::path& folder : {documents, movies}) {
    if (!folder.empty() && fs::exists(folder, ec) &&
        !CopyFolderInto(folder.string(), backupFolder.string()))
      failed.push_back(folder.string());
  }
  return failed;
}

// Returns at most one failure. Without an alias there is nothing to back up and the list is empty.
std::vector<std::string> BackUpDatabase(const std::optional<platform::db::Alias>& alias,
                                        const fs::path& dataFolder, const fs::path& backupFolder) {
  if (!alias) return {};
  if (alias->engine == platform::db::Engine::Postgres) {
    std::string failed = DumpPostgres(*alias, backupFolder);
    if (failed.empty()) return {};
    return {failed};
  }
  const fs::path file = alias->sqliteFile();
  // A database among the data files is backed up with them.
  if (IsInside(file, dataFolder)) return {};
  // A database from elsewhere gets a subfolder named after its alias, so it cannot overwrite a
  // data file of the same name that BackUp has put in the backup folder.
  const fs::path into = backupFolder / alias->name;
  std::error_code ec;
  fs::create_directories(into, ec);
  if (BackUpSqlite(file, into / file.filename())) return {};
  return {file.string()};
}

// From an index of 4: a failed backup keeps 4, a successful one that was due gives 0, and without
// one due the index becomes 5 if the folder exists and 0 if not. Failure is tested first, since a
// failed backup that was due would otherwise restart the count.
int NextSaveIndex(int saveIndex, bool backupDue, bool backupFolderExists, bool backupFailed) {
  if (backupFailed) return saveIndex;
  if (backupDue) return 0;
  return backupFolderExists ? saveIndex + 1 : 0;
}

}  // namespace vard99
