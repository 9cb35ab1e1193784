// Reads a patient exchange file (".VDI") into the live database: the patient matched or
// added, every examination of the file appended with its assessment, documents,
// measurements, acquisition and posture rows, and its videos and documents copied under
// names that do not collide. All of one file or nothing.
#pragma once

#include <QDate>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/exchange_export.h"
#include "platform/archive/zip_archive.h"
#include "platform/db/database.h"

namespace vard99 {

class ImportStaging;

// Where an import stands, for a caller that must act at a chosen point (the kill tests).
enum class ImportStep {
  Written,    // every row written, the transaction not committed
  Committed,  // the rows committed, the files still staged
  Placing,    // after each staged file moved into place
  Placed,     // every file in place; a link-folder file not yet removed
};

struct ExchangeImportSettings {
  int64_t userKey = 1;
  int adultAge = 14;
  ExchangeFolders folders;
  std::filesystem::path settingsFile;  // holds [Video] LastIndex
  std::filesystem::path unpackRoot;    // each file unpacks into a fresh folder under it
  // Folder mode: no patient row of the file is used; each examination keeps the patient
  // key it carries, which must name a patient of the database.
  bool folderMode = false;
  // Asks for a missing value; nullopt when the question is cancelled.
  std::function<std::optional<std::string>(const std::string& question)> ask;
  // A link-folder file's digest, recorded with its rows (see imported_files.h).
  std::string linkDigest;
  std::function<void(ImportStep)> reached;
};

struct ExchangeImportOutcome {
  bool ok = false;
  std::string nom, prenom;
  int exams = 0, measures = 0;
  std::string error;
  bool alreadyImported = false;     // a link-folder file whose digest was recorded
  std::filesystem::path refusedTo;  // where a link-folder file that failed was moved
};

// The most one entry of an exchange file may unpack to: a table's .MB holding four of the
// largest blobs a .MB can hold (256 MiB each, its single-block limit); the most the whole
// file may unpack to; the most an entry may grow by inflating (real tables and videos
// stay far below it); and the free space an unpack leaves to the database and the media
// copies that follow it.
inline constexpr uint64_t kLargestExchangeEntry = uint64_t{1} << 30;
inline constexpr uint64_t kLargestExchangeUnpack = uint64_t{4} << 30;
inline constexpr uint64_t kLargestExchangeRatio = 1000;
inline constexpr uint64_t kExchangeKeepFree = uint64_t{64} << 20;

// Unpacks into a fresh folder under `unpackRoot`, removed again whatever the outcome;
// the videos and documents wait in a staging folder beside it until the commit.
ExchangeImportOutcome ReadExchangeFile(platform::db::Database& db,
                                       const std::filesystem::path& file,
                                       const ExchangeImportSettings& settings,
                                       const platform::archive::Progress& progress);

// A file of the link folder: imported unless its digest says it was already, then
// removed; a file that fails is moved to "refused" beside it (`refusedTo`).
ExchangeImportOutcome ImportLinkFile(platform::db::Database& db, const std::filesystem::path& file,
                                     ExchangeImportSettings settings,
                                     const platform::archive::Progress& progress);

// Removes the unpack folders ("vdi-*") that a crash or a kill during an import left under
// `unpackRoot`; the count removed. Only one copy of the program runs, so none is in use.
int RemoveUnpackLeftovers(const std::filesystem::path& unpackRoot);

// Copies an unpacked video (through `staging`) into the movies folder as "media" + [Video]
// LastIndex + its extension, and moves LastIndex on; `name` becomes the new name, or empty on
// failure. 1 done, -1 nothing to copy, -2 not in the unpack folder, -3 the copy failed.
int CopyMediaFile(const std::filesystem::path& unpacked, const ExchangeImportSettings& settings,
                  std::string& name, ImportStaging& staging);
// Copies an unpacked document (through `staging`) into the letters folder (type 1) or the
// attached-documents folder under a name free there ("lettre_1.rtf" when "lettre.RTF" is taken). 1
// done, -1 nothing to copy, -2 not in the unpack folder, -3 the copy failed.
int CopyDocument(const std::filesystem::path& unpacked, const ExchangeImportSettings& settings,
                 int type, std::string& name, ImportStaging& staging);

}  // namespace vard99
