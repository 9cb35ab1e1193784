// Database aliases: the sections of aliases.ini in the home folder.
//   [VARD]                       [CABINET]
//   Driver=SQLITE                Driver=POSTGRESQL
//   Path=/home/.../DATA          Host=db.local  Port=5432  Database=vard  User=vard
//                                Schema=... (optional)
//                                Path=//serveur/cabinet (optional: the practice's shared
//                                folder of documents and films)
// No password is kept here: PostgreSQL's own password file or environment supplies it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::db {

enum class Engine { Sqlite, Postgres };

struct Alias {
  std::string name;
  Engine engine = Engine::Sqlite;
  // SQLite: the folder that holds the database file (and the documents and films);
  // PostgreSQL: the practice's folder of documents and films that every workstation
  // shares, empty when each keeps its own.
  std::filesystem::path dataFolder;
  std::string host;                  // PostgreSQL
  int port = 5432;
  std::string database;
  std::string user;
  std::string schema;  // PostgreSQL search path; empty: the server's default

  // The SQLite database file of the data folder.
  std::filesystem::path sqliteFile() const { return dataFolder / kSqliteFileName; }

  static constexpr const char* kSqliteFileName = "vard.sqlite";
};

inline constexpr const char* kAliasFileName = "aliases.ini";

// An empty `home` stands for platform::homeFolder(). Alias names match without regard
// to case. A section without a known Driver gives nullopt.
std::optional<Alias> findAlias(const std::string& name, const std::filesystem::path& home = {});
std::vector<std::string> aliasNames(const std::filesystem::path& home = {});
// Writes (or rewrites) the alias's section; false when the file cannot be written.
bool writeAlias(const Alias& alias, const std::filesystem::path& home = {});

}  // namespace platform::db
