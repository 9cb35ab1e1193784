// The templates that makeTestTemplates makes in a folder, for a caller that fills them
// with rows of its own before they are copied (the benchmarks' practices). A session on
// the PostgreSQL template must be closed before a database is made from it.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/db/alias.h"

namespace schema {

// The SQLite template file of `folder`.
std::filesystem::path sqliteTemplateFile(const std::filesystem::path& folder);
// The PostgreSQL template of `folder` as an alias; none when it was not made on the
// configured test server.
std::optional<platform::db::Alias> postgresTemplateAlias(const std::filesystem::path& folder);

}  // namespace schema
