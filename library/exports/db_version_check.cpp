// VDCheckDBVersion: the database must hold the schema level the host needs and
// every table its Version rows name.
#include <optional>
#include <string>
#include <vector>

#include "exports/run_export.h"
#include "settings/data_module.h"
#include "settings/library_state.h"
#include "platform/db/alias.h"
#include "platform/db/database.h"
#include "platform/db/sqlite_file.h"
#include "platform/db/table.h"
#include "platform/db/table_def.h"
#include "platform/files.h"
#include "platform/text.h"
#include "vardbox.h"

namespace vardbox {

namespace {

constexpr int32_t kPassed = 1;
constexpr int32_t kAliasUnreadable = -1;
constexpr int32_t kNoVersionTable = -2;
constexpr int32_t kNoDataRow = -3;
constexpr int32_t kSchemaTooOld = -4;
constexpr int32_t kTableMissing = -5;
// Beyond the historical codes, so that the host can say what is wrong: the alias's
// database cannot be opened or read at all (a file that is not a database, a server
// that refuses it), or it holds tables but not those of this schema.
constexpr int32_t kNotADatabase = -6;
constexpr int32_t kForeignSchema = -7;
// The engine finds the database file's pages damaged.
constexpr int32_t kDamaged = -8;

// The Version row of the acquisition table, and the folder a new alias points to.
constexpr const char* kDataRow = "Data";
constexpr const char* kDefaultDataFolder = "DATA";

// The alias to check; with `createAlias` it is written again on the host's data folder,
// unless it names a database server: rewriting that one would cut the workstation off
// the practice's records.
std::optional<platform::db::Alias> AliasToCheck(const std::string& name, bool createAlias) {
  std::optional<platform::db::Alias> existing = platform::db::findAlias(name, HostFolder);
  if (createAlias && !(existing && existing->engine == platform::db::Engine::Postgres)) {
    platform::db::Alias alias;
    alias.name = name;
    alias.engine = platform::db::Engine::Sqlite;
    alias.dataFolder = platform::resolveNoCase(HostFolder, kDefaultDataFolder);
    if (!platform::db::writeAlias(alias, HostFolder)) return std::nullopt;
    return alias;
  }
  return existing;
}

int32_t CheckTables(platform::db::Database& db, const std::string& aliasName, int32_t minVersion) {
  if (!db.tableExists(kVersionTable)) {
    // Our database without its Version table, or an empty one, lacks tables; one that
    // holds tables but not the acquisitions' is another program's.
    return db.tableExists(kDataTable) || db.tableNames().empty() ? kNoVersionTable
                                                                : kForeignSchema;
  }
  // A Version table without our fields is another program's.
  const auto versionDef = db.describeTable(kVersionTable);
  if (!versionDef || !versionDef->field("NomTable") || !versionDef->field("Version")) {
    return kForeignSchema;
  }
  platform::db::Table version(db);
  if (!version.open(kVersionTable).ok()) return kForeignSchema;
  if (!version.findKey({platform::db::Value(kDataRow)})) return kNoDataRow;
  if (platform::roundHalfEven(version.field("Version").asDouble() * 10) < minVersion) {
    return kSchemaTooOld;
  }
  if (aliasName == kAliasWithoutPosture) return kPassed;
  for (auto s = version.first(); !version.eof(); s = version.next()) {
    if (!s || !db.tableExists(version.field("NomTable").asString())) return kTableMissing;
  }
  return kPassed;
}

int32_t CheckDatabase(const std::string& aliasName, bool createAlias, int32_t minVersion) {
  const std::optional<platform::db::Alias> alias = AliasToCheck(aliasName, createAlias);
  if (!alias) return kAliasUnreadable;
  // A database server has no folder of its own: the workstation keeps its files beside the host.
  DataFolder = alias->engine == platform::db::Engine::Sqlite
                   ? alias->dataFolder
                   : platform::resolveNoCase(HostFolder, kDefaultDataFolder);

  if (alias->engine == platform::db::Engine::Sqlite &&
      !std::filesystem::exists(alias->sqliteFile())) {
    return kNoVersionTable;
  }
  if (alias->engine == platform::db::Engine::Sqlite) {
    std::vector<std::string> tables;
    if (platform::db::readSqliteTables(alias->sqliteFile(), &tables, nullptr) ==
        platform::db::SqliteFileState::Damaged)
      return kDamaged;
  }
  platform::db::Database db;
  if (!db.open(*alias).ok()) return kNotADatabase;
  return CheckTables(db, aliasName, minVersion);
}

}  // namespace

}  // namespace vardbox

VD_EXPORT int32_t VDCheckDBVersion(const char* alias, bool createAlias, int32_t minVersion) {
  return vardbox::RunExport(vardbox::kAliasUnreadable, [&]() -> int32_t {
    return vardbox::CheckDatabase(alias ? alias : "", createAlias, minVersion);
  });
}
