#include "shell/database_check.h"

#include <QCoreApplication>
#include <system_error>

#include "maintenance/schema/create_database.h"
#include "platform/db/alias.h"
#include "platform/db/database.h"
#include "platform/files.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "vardbox.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

// The folder the library points a new alias to.
constexpr const char* kDataFolder = "DATA";
// The library's codes of a failed check.
constexpr int32_t kSchemaTooOld = -4;
constexpr int32_t kNoVersionTable = -2;
constexpr int32_t kTableMissing = -5;
constexpr int32_t kNoDataRow = -3;
constexpr int32_t kNotADatabase = -6;
constexpr int32_t kForeignSchema = -7;
constexpr int32_t kDamaged = -8;

QString Tr(const char* text) {
  return QCoreApplication::translate("TF_Print", text);
}

bool IsServerAlias(const Configuration& config) {
  const auto alias = platform::db::findAlias(config.DatabaseAlias, config.ProgramFolder);
  return alias && alias->engine == platform::db::Engine::Postgres;
}

// Why the database engine could not open the alias, for the log.
std::string EngineError(const Configuration& config) {
  const auto alias = platform::db::findAlias(config.DatabaseAlias, config.ProgramFolder);
  if (!alias) return "alias absent de " + std::string(platform::db::kAliasFileName);
  platform::db::Database db;
  const platform::db::Status status = db.open(*alias);
  return status.ok() ? "base ouverte" : status.message();
}

}  // namespace

std::string NotADatabaseMessage(const Configuration& config) {
  const auto alias = platform::db::findAlias(config.DatabaseAlias, config.ProgramFolder);
  if (alias && alias->engine == platform::db::Engine::Postgres) {
    return Tr("Le serveur de la base de données de l'alias %1 ne répond pas ou refuse la "
              "connexion. Le logiciel ne peut être lancé.")
        .arg(QString::fromStdString(config.DatabaseAlias))
        .toStdString();
  }
  const std::string file = alias ? alias->sqliteFile().string() : config.DatabaseAlias;
  return Tr("Le fichier %1 ne peut être ouvert comme base de données. Le logiciel ne peut être "
            "lancé.")
      .arg(QString::fromStdString(file))
      .toStdString();
}

std::string ForeignSchemaMessage(const Configuration& config) {
  return Tr("La base de données de l'alias %1 n'a pas les tables de Vard : c'est la base d'un "
            "autre logiciel. Le logiciel ne peut être lancé.")
      .arg(QString::fromStdString(config.DatabaseAlias))
      .toStdString();
}

std::string DamagedDatabaseMessage(const Configuration& config) {
  const auto alias = platform::db::findAlias(config.DatabaseAlias, config.ProgramFolder);
  const std::string file = alias ? alias->sqliteFile().string() : config.DatabaseAlias;
  return Tr("Base de données endommagée : %1. Le logiciel ne peut être lancé ; restaurez la "
            "dernière sauvegarde.")
      .arg(QString::fromStdString(file))
      .toStdString();
}

namespace {

// The names of the eleven assessment items, as the examination page labels them, in item
// order: the vocabulary window names its buttons after the label rows, and a new
// installation without them showed eleven blank buttons.
const char* const kAssessmentItems[] = {"Pied",      "Ar. pied", "Av. pied", "Memb. inf.",
                                        "Genou",     "Bassin",   "Bassin",   "Epaule",
                                        "L. jambes", "Orthèses", "Pointure"};

platform::db::Status AddAssessmentLabels(const fs::path& folder) {
  platform::db::Alias alias;
  alias.engine = platform::db::Engine::Sqlite;
  alias.dataFolder = folder;
  platform::db::Database base;
  platform::db::Status s = base.open(alias);
  for (size_t item = 0; s && item < std::size(kAssessmentItems); ++item)
    s = base.execute(
        "INSERT INTO \"BilanParam\" (\"TYPE\", \"COTE\", \"NOM\") VALUES (?, 0, ?)",
        {platform::db::Value(static_cast<int>(item) + 1),
         platform::db::Value(
             QCoreApplication::translate("TfmExamen", kAssessmentItems[item]).toStdString())});
  return s;
}

}  // namespace

void CreateFirstDatabase(const Configuration& config) {
  if (!config.CreateAlias || IsServerAlias(config)) return;
  const fs::path folder = platform::resolveNoCase(config.ProgramFolder, kDataFolder);
  const fs::path file = folder / platform::db::Alias::kSqliteFileName;
  std::error_code ec;
  if (fs::exists(file, ec)) return;
  fs::create_directories(folder, ec);
  platform::db::Status status = schema::createSqliteDatabase(file);
  if (status) status = AddAssessmentLabels(folder);
  WriteAppLog(status.ok() ? "Base de données créée : " + file.string()
                          : "Création de la base de données " + file.string() +
                                " impossible : " + status.message());
}

bool RecreatesAlias(const Configuration& config) {
  return config.CreateAlias && !IsServerAlias(config);
}

int32_t CheckDatabaseAtStart(const Configuration& config) {
  CreateFirstDatabase(config);
  const int32_t code =
      VDCheckDBVersion(config.DatabaseAlias.c_str(), RecreatesAlias(config), kMinimumSchemaVersion);
  if (code < 0) {
    WriteAppLog("Vérification de la base " + config.DatabaseAlias + " : code " +
                std::to_string(code) + " : " + EngineError(config));
  }
  return code;
}

std::string DatabaseCheckMessage(int32_t code, const Configuration& config) {
  switch (code) {
    case kSchemaTooOld:
      return Tr("Version des tables incompatible ! Veuillez faire la mise à jour de la base de "
                "données.")
          .toStdString();
    case kNoVersionTable:
    case kTableMissing:
      return Tr("Tables de la base de données absentes. Le logiciel ne peut être lancé.")
          .toStdString();
    // Told apart from a missing alias, so that the practice knows what to mend.
    case kNotADatabase:
      return NotADatabaseMessage(config);
    case kNoDataRow:
    case kForeignSchema:
      return ForeignSchemaMessage(config);
    // Not another program's: the practice's own records, to be restored from a backup.
    case kDamaged:
      return DamagedDatabaseMessage(config);
    default:
      return Tr("Information BDE : alias %1 introuvable !")
          .arg(QString::fromStdString(config.DatabaseAlias))
          .toStdString();
  }
}

}  // namespace vard99
