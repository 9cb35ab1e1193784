/*
 * Finds, lists and writes database aliases, each a section of an INI file in the home folder.
 * Every call opens the file anew, so nothing is kept between calls. Reading yields an Alias only
 * when the section names a known driver and holds the one value that engine cannot do without;
 * writing replaces the section as a whole.
 */
#include "platform/db/alias.h"

#include <algorithm>
#include <cctype>

#include "platform/files.h"
#include "platform/ini.h"

namespace platform::db {

namespace {

// Driver names of aliases.ini.
constexpr const char* kDriverSqlite = "SQLITE";
constexpr const char* kDriverPostgres = "POSTGRESQL";
constexpr int kDefaultPostgresPort = 5432;

std::filesystem::path aliasFile(const std::filesystem::path& home) {
  const std::filesystem::path folder = home.empty() ? homeFolder() : home;
  return resolveNoCase(folder, kAliasFileName);
}

std::string upper(std::string s) {
  // toupper() is only defined for values that fit an unsigned char, so a byte above 127 must not
  // reach it as a negative char.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace

std::optional<Alias> findAlias(const std::string& name, const std::filesystem::path& home) {
  const IniFile ini(aliasFile(home));
  if (name.empty() || !ini.sectionExists(name)) return std::nullopt;
  Alias a;
  a.name = name;
  const std::string driver = upper(ini.readString(name, "Driver"));
  if (driver == kDriverSqlite) {
    a.engine = Engine::Sqlite;
    a.dataFolder = ini.readString(name, "Path");
    // Without a folder sqliteFile() would be a bare file name, looked up in whatever the working
    // directory happens to be.
    if (a.dataFolder.empty()) return std::nullopt;
  } else if (driver == kDriverPostgres) {
    a.engine = Engine::Postgres;
    a.host = ini.readString(name, "Host");
    a.port = ini.readInteger(name, "Port", kDefaultPostgresPort);
    a.database = ini.readString(name, "Database");
    a.user = ini.readString(name, "User");
    a.schema = ini.readString(name, "Schema");
    a.dataFolder = ini.readString(name, "Path");
    // Only the database name is required here; host, user, schema and folder may stay empty.
    if (a.database.empty()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return a;
}

std::vector<std::string> aliasNames(const std::filesystem::path& home) {
  return IniFile(aliasFile(home)).readSections();
}

bool writeAlias(const Alias& alias, const std::filesystem::path& home) {
  IniFile ini(aliasFile(home));
  const std::string& s = alias.name;
  if (s.empty()) return false;
  // Erased first so that no old key survives: an alias turned from PostgreSQL to SQLite would keep
  // its Host, and a cleared Schema, which is not written below, would stay in force.
  ini.eraseSection(s);
  if (alias.engine == Engine::Sqlite)
    return ini.writeString(s, "Driver", kDriverSqlite) &&
           ini.writeString(s, "Path", alias.dataFolder.string());
  bool ok = ini.writeString(s, "Driver", kDriverPostgres) &&
            ini.writeString(s, "Host", alias.host) && ini.writeInteger(s, "Port", alias.port) &&
            ini.writeString(s, "Database", alias.database) &&
            ini.writeString(s, "User", alias.user);
  if (ok && !alias.schema.empty()) ok = ini.writeString(s, "Schema", alias.schema);
  if (ok && !alias.dataFolder.empty()) ok = ini.writeString(s, "Path", alias.dataFolder.string());
  return ok;
}

}  // namespace platform::db
