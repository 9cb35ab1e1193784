#include "maintenance/tf_data.h"

#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

#include "maintenance/copie_medias.h"
#include "maintenance/schema/schema.h"
#include "maintenance/settings_files.h"
#include "platform/db/alias.h"
#include "platform/db/sqlite_file.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace harvel {
namespace {

constexpr const char* kDataFolderName = "DATA";
// Language codes of the settings: 12 French, 3 the other French-speaking edition.
constexpr int kFrench = 12;
constexpr int kFrenchToo = 3;

}  // namespace

TF_Data::TF_Data(fs::path programFolder) : programFolder_(std::move(programFolder)) {}

TF_Data::~TF_Data() {
  DataModuleDestroy();
}

bool TF_Data::DataModuleCreate() {
  DB.close();
  aliasName_ = kDefaultAlias;
  bool createAlias = true;
  int language = kFrench;
  adultAge_ = kDefaultAdultAge;
  if (const auto settings =
          firstExisting(programFolder_, {kKostraIni, kVardIni, kBrenxIni, kOstrelIni})) {
    const platform::IniFile ini(*settings);
    createAlias = ini.readBool("Main", "CreateAlias", true);
    aliasName_ = ini.readString("Main", "NomAlias", kDefaultAlias);
    language = ini.readInteger("Main", "Language", kFrench);
    adultAge_ = ini.readInteger("Options", "AgeAdulte", kDefaultAdultAge);
  }

  platform::db::Alias alias;
  const auto existing = platform::db::findAlias(aliasName_, programFolder_);
  // A server's alias names the practice's shared database: it is never replaced by a file
  // of this workstation, whatever the settings ask.
  const bool serverAlias = existing && existing->engine == platform::db::Engine::Postgres;
  if (createAlias && !serverAlias) {
    alias.name = aliasName_;
    alias.engine = platform::db::Engine::Sqlite;
    alias.dataFolder = platform::resolveNoCase(programFolder_, kDataFolderName);
    platform::db::writeAlias(alias, programFolder_);
    dataFolder_ = alias.dataFolder;
  } else {
    const auto& found = existing;
    if (!found) {
      platform::showMessage("Information BDE : alias " + aliasName_ + " non trouvé !");
      endRequested_ = true;
      return false;
    }
    alias = *found;
    // A server alias has no folder of its own: the files beside the database then
    // live in the program folder's DATA.
    dataFolder_ = alias.dataFolder.empty()
                      ? platform::resolveNoCase(programFolder_, kDataFolderName)
                      : alias.dataFolder;
  }

  // Opening turns an SQLite file to WAL mode, and an empty file into a database: a file
  // that is not this system's database is refused before, and left as it is.
  if (alias.engine == platform::db::Engine::Sqlite && !sqliteFileIsOurs(alias.sqliteFile())) {
    endRequested_ = true;
    return false;
  }
  const platform::db::Status status = DB.open(alias);
  if (!status.ok()) {
    platform::showMessage("Information BDE : connexion à l'alias " + aliasName_ +
                          " impossible !\n" + status.message());
    endRequested_ = true;
    return false;
  }
  selectLanguage(language);
  return true;
}

std::string TF_Data::whyNotOurs(const fs::path& file) {
  // The engine writes beside the file (its journal) even to read it: a read-only folder
  // or file is named as such, never taken for a file that is no database.
  if (::access(file.parent_path().c_str(), W_OK) != 0)
    return "Le dossier " + file.parent_path().string() +
           " est en lecture seule : la base de données " + file.string() +
           " ne peut pas être ouverte.";
  if (::access(file.c_str(), W_OK) != 0)
    return "Le fichier " + file.string() +
           " est en lecture seule : la base de données ne peut pas être ouverte.";
  std::vector<std::string> tables;
  std::string engine;
  const auto state = platform::db::readSqliteTables(file, &tables, &engine);
  if (state == platform::db::SqliteFileState::Damaged) {
    damaged_ = true;
    return "Base de données endommagée : " + file.string() + "\n" + engine;
  }
  if (state == platform::db::SqliteFileState::NotADatabase)
    return "Le fichier " + file.string() + " n'est pas une base de données.\n" + engine;
  if (std::none_of(tables.begin(), tables.end(),
                   [](const std::string& t) { return platform::equalsNoCase(t, "Version"); }))
    return "La base de données " + file.string() +
           " n'a pas de table Version : ce n'est pas une base de Vard, elle n'est pas modifiée.";
  if (checkPages_ && !platform::db::checkSqlitePages(file, &engine)) {
    damaged_ = true;
    return "Base de données endommagée : " + file.string() + "\n" + engine +
           "\nElle n'est pas modifiée.";
  }
  return {};
}

bool TF_Data::sqliteFileIsOurs(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;  // the open says it is missing
  const std::string refusal = whyNotOurs(file);
  if (refusal.empty()) return true;
  // Unattended, the message goes to the error output (see unattended.h).
  platform::showMessage(refusal, {}, platform::PromptIcon::Error);
  return false;
}

void TF_Data::DataModuleDestroy() {
  DB.close();
  if (translatorInstalled_) QCoreApplication::removeTranslator(&translator_);
  translatorInstalled_ = false;
}

int TF_Data::VersionTables() {
  return schema::schemaLevel(DB);
}

int TF_Data::CopieMedias(const fs::path& source, const fs::path& destination, std::string& left,
                         std::string& right, std::vector<fs::path>* links) const {
  return harvel::CopieMedias(programFolder_, source, destination, left, right, runFiles, links);
}

void TF_Data::selectLanguage(int language) {
  french_ = language == kFrench || language == kFrenchToo;
  if (french_) return;
  const auto file = platform::findFileNoCase(programFolder_, kEnglishTranslation);
  if (file && translator_.load(QString::fromStdString(file->string()))) {
    translatorInstalled_ = QCoreApplication::installTranslator(&translator_);
  }
}

}  // namespace harvel
