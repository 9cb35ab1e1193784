// The database check at start: the schema level the program needs and every table the
// Version rows name, through the library.
#pragma once

#include <cstdint>
#include <string>

namespace vard99 {

struct Configuration;

// The oldest schema the program runs on (3.1).
inline constexpr int32_t kMinimumSchemaVersion = 31;

// When the settings ask for the alias to be made: creates the SQLite database of a new
// installation in the data folder when there is no database file yet, or, for an alias
// on a database server, makes the practice in its database when that holds nothing
// (another program's tables are left untouched for the check to refuse); logged.
void CreateFirstDatabase(const Configuration& config);

// Whether the start writes the alias again on the data folder: when the settings ask
// for it, and never over a database server's alias.
bool RecreatesAlias(const Configuration& config);

// Checks the database of the configured alias; 0 or more passes (the library's code).
int32_t CheckDatabaseAtStart(const Configuration& config);

// The message shown for a failed check's code.
std::string DatabaseCheckMessage(int32_t code, const Configuration& config);
// The messages of a database that cannot be opened or read (the file of the alias, or
// its server), and of one whose tables are another program's; also shown by the data
// module when its own connection finds so.
std::string NotADatabaseMessage(const Configuration& config);
std::string ForeignSchemaMessage(const Configuration& config);
// The message of a database whose pages the engine finds damaged.
std::string DamagedDatabaseMessage(const Configuration& config);

}  // namespace vard99
