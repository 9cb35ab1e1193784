// Harvel's data module: the database connection on the alias chosen at start, the
// program and data folders, the adult age and the helpers the windows share.
#pragma once

#include <QTranslator>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace harvel {

class RunFiles;

class TF_Data {
 public:
  // Alias used when the settings name none.
  static constexpr const char* kDefaultAlias = "VARDPEL";
  static constexpr int kDefaultAdultAge = 14;
  // The translation loaded when the interface is not French.
  static constexpr const char* kEnglishTranslation = "harvel_en.qm";

  explicit TF_Data(std::filesystem::path programFolder);
  ~TF_Data();
  TF_Data(const TF_Data&) = delete;
  TF_Data& operator=(const TF_Data&) = delete;

  // Reads the settings, makes or finds the alias and connects DB. False when the
  // program must end (the user has been told why); DB then stays closed.
  bool DataModuleCreate();
  void DataModuleDestroy();

  // The schema level of the database (-1 when Version cannot be read).
  int VersionTables();
  // Copies as harvel::CopieMedias, into the import run's folder while one runs; the
  // source links refused go into `links`.
  int CopieMedias(const std::filesystem::path& source, const std::filesystem::path& destination,
                  std::string& left, std::string& right,
                  std::vector<std::filesystem::path>* links = nullptr) const;

  // The files of the import run under way (set by the run), else nullptr.
  RunFiles* runFiles = nullptr;

  platform::db::Database DB;

  const std::filesystem::path& programFolder() const { return programFolder_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  const std::string& aliasName() const { return aliasName_; }
  int adultAge() const { return adultAge_; }
  bool french() const { return french_; }
  bool endRequested() const { return endRequested_; }
  // Before DataModuleCreate: every page of an SQLite database read before it is opened
  // (a run of switches, which must change nothing of a damaged database).
  void checkEveryPage(bool check) { checkPages_ = check; }
  // The database's pages were found damaged: the start ended without opening it.
  bool damaged() const { return damaged_; }

 private:
  void selectLanguage(int language);
  // False, the user told why, when the file holds no database of this system: damaged,
  // no database at all, or without a Version table; or when its folder is read-only.
  bool sqliteFileIsOurs(const std::filesystem::path& file);
  // Why the file is refused; empty when it is ours.
  std::string whyNotOurs(const std::filesystem::path& file);

  std::filesystem::path programFolder_;
  std::filesystem::path dataFolder_;
  std::string aliasName_ = kDefaultAlias;
  int adultAge_ = kDefaultAdultAge;
  bool french_ = true;
  bool endRequested_ = false;
  bool checkPages_ = false;
  bool damaged_ = false;
  QTranslator translator_;
  bool translatorInstalled_ = false;
};

}  // namespace harvel
