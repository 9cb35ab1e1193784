// An SQLite file looked at without opening it as a database of the system: an open turns
// the file to WAL mode, and an empty file into a database, which a file that is not ours
// must never undergo.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform::db {

enum class SqliteFileState {
  Readable,      // its tables listed (none for an empty file)
  Damaged,       // the engine finds its pages damaged ("database disk image is malformed")
  NotADatabase,  // no SQLite database at all, or it cannot be read
};

// Lists the tables of `file`, read-only; `message` receives the engine's words otherwise.
SqliteFileState readSqliteTables(const std::filesystem::path& file,
                                 std::vector<std::string>* tables, std::string* message);

// Reads every page of `file`, read-only (the engine's quick check): true when none is
// damaged; else false with the damage in the engine's words in `message`.
bool checkSqlitePages(const std::filesystem::path& file, std::string* message);

}  // namespace platform::db
