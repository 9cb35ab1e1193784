/*
 * Settles which table file and field name a source folder really uses.
 */
#include "maintenance/import/merge_fields.h"

#include "platform/files.h"

namespace harvel {

bool hasTableFile(const std::filesystem::path& folder, const std::string& name) {
  // With an error code, is_regular_file does not throw: a failed check reads as no file.
  std::error_code ec;
  const auto found = platform::findFileNoCase(folder, name);
  return found && std::filesystem::is_regular_file(*found, ec);
}

std::string usersTableOf(const std::filesystem::path& folder) {
  return hasTableFile(folder, "User.db") ? "User" : "Users";
}

platform::db::Value valueOrOlder(const SourceTable& table, int row, const char* name,
                                 const char* older) {
  // Presence of the field decides, so a null in `name` does not fall back to `older`.
  return table.value(row, table.hasField(name) ? name : older);
}

}  // namespace harvel
