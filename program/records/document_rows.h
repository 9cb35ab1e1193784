// The rows of table Docs and their files: a letter (TYPE 1) lives in the letters folder,
// every other document in the attached-documents folder; the type follows the extension.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::db {
class Database;
class Table;
}  // namespace platform::db

namespace vard99 {

struct Configuration;

enum DocumentType : int {
  kLetterDocument = 1,
  kWordDocument = 2,
  kPdfDocument = 3,
  kPictureDocument = 4,
  kOtherDocument = 5,
};

// By the extension of the name, in lower case.
int DocumentTypeOf(const std::string& fileName);
const std::filesystem::path& DocumentFolder(const Configuration& config, int type);
// The current row's file: its full path (CHEMIN) when that file exists, as a letter
// saved outside the letters folder keeps it; else the type's folder and NOM.
std::filesystem::path DocumentFile(const Configuration& config, platform::db::Table& docs);
// Today in the program's short date format, as DATE_COURRIER holds it.
std::string DocumentDate(const Configuration& config);
// Whether a row other than the one with that key names the file (its CHEMIN, or its
// folder and NOM): then deleting a row must not delete the file.
bool FileSharedByOtherRow(platform::db::Database& db, const Configuration& config,
                          const std::filesystem::path& file, int64_t key);
// A typed name that stays a plain name in its folder: not empty, no folder separator,
// no "..".
bool IsPlainFileName(const std::string& name);

}  // namespace vard99
