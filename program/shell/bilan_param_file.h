// The assessment vocabulary of each interface language, kept beside the database:
// DATA/BilanParam<XX>/BilanParam.csv, UTF-8, one row per line "TYPE;COTE;NOM" after a
// header line of those names. The database module loads the file of the new language
// at start after a language switch; the switch saves the vocabulary in use into the
// file of the language it leaves. Both go through here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace vard99 {

struct BilanParamRow {
  int type = 0;  // which word list
  int cote = 0;  // the side: 1 left, 2 right
  std::string nom;
  bool operator==(const BilanParamRow&) const = default;
};

// "BilanParamFR", "BilanParamIT"...: the folder of an interface language's vocabulary.
std::string BilanParamFolderName(int language);
// <data folder>/BilanParam<XX>/BilanParam.csv, in the case the folder and file exist in.
std::filesystem::path BilanParamFile(const std::filesystem::path& dataFolder, int language);

// Reads the file, in one pass. A missing or empty file gives no rows and true. A line
// that is not "number;number;text" (numbers of a small integer) gives false and its
// number in `error`, and no rows.
bool ReadBilanParamFile(const std::filesystem::path& file, std::vector<BilanParamRow>* rows,
                        std::string* error);
// Writes the rows (creating the folder); false with the reason when it cannot.
bool WriteBilanParamFile(const std::filesystem::path& file, const std::vector<BilanParamRow>& rows,
                         std::string* error);

// The rows of table BilanParam, in key order.
platform::db::Status ReadBilanParamTable(platform::db::Database& db,
                                         std::vector<BilanParamRow>* rows);
// Replaces every row of BilanParam by `rows`, in one transaction; a word longer than the
// field is cut to it.
platform::db::Status ReplaceBilanParamTable(platform::db::Database& db,
                                            const std::vector<BilanParamRow>& rows);

// What bringing in a language's vocabulary did.
struct BilanParamLoad {
  bool replaced = false;  // the table now holds the file's rows
  std::string error;      // why the file was not used, when it was there but unusable
};
// The file of `language` replaces the table's rows when it has any; a missing or
// empty file changes nothing.
BilanParamLoad LoadBilanParam(platform::db::Database& db, const std::filesystem::path& dataFolder,
                              int language);
// Saves the table's rows into the file of `language`; false with the reason. An empty
// table leaves the file as it is.
bool SaveBilanParam(platform::db::Database& db, const std::filesystem::path& dataFolder,
                    int language, std::string* error);

}  // namespace vard99
