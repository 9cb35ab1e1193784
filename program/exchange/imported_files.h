// The link-folder files already stored, by the SHA-256 of their bytes: recorded in the
// transaction that stores a file's rows, so that a file met again (a kill between the
// commit and its removal, an outside program sending it twice) is never stored twice.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/db/database.h"

namespace vard99 {

// Holds the digest (its key), the file's name and the day it was stored.
inline constexpr const char* kImportedFilesTable = "LienImport";

// The SHA-256 of the file's bytes in hexadecimal; nullopt when it cannot be read.
std::optional<std::string> FileDigest(const std::filesystem::path& file);

// Creates the table when the database lacks it (a database of before it existed).
platform::db::Status EnsureImportedFilesTable(platform::db::Database& db);

// Whether a file of that digest was stored; nullopt when the table cannot be read.
std::optional<bool> IsImportedFile(platform::db::Database& db, const std::string& digest);

// Records the digest; run inside the transaction that stores the file's rows. Fails when
// it is already recorded (another workstation stored the same file meanwhile).
platform::db::Status RecordImportedFile(platform::db::Database& db, const std::string& digest,
                                        const std::string& fileName);

}  // namespace vard99
