#include "shell/database_check.h"

#include <QCoreApplication>
#include <algorithm>
#include <system_error>

#include "platform/db/alias.h"
#include "platform/db/database.h"
#include "platform/files.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/practice_database.h"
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
  const QString message =
      Tr("La base de données de l'alias %1 n'a pas les tables de Vard : c'est la base d'un "
         "autre logiciel. Le logiciel ne peut être lancé.")
          .arg(QString::fromStdString(config.DatabaseAlias));
  // What it holds, so that the installer sees which database the alias names.
  std::vector<std::string> found;
  const auto alias = platform::db::findAlias(config.DatabaseAlias, config.ProgramFolder);
  platform::db::Database base;
  // Named when they are not the practice's own (a table of its schema that does not open).
  if (alias && base.open(*alias) && RelationsFound(base, &found) && !found.empty() &&
      std::find(found.begin(), found.end(), "Version") == found.end())
    return (message + "\n" +
            Tr("Tables trouvées : %1.").arg(QString::fromStdString(NamesForMessage(found))))
        .toStdString();
  return message.toStdString();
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

// Why the practice could not be made on the server at this start; empty when it was.
std::string& ServerCreationFailure() {
  static std::string failure;
  return failure;
}

// An empty database on a server becomes the practice's; one that holds anything is left
// as it is, for the check to pass (the practice's) or refuse (another program's).
void MakeServerPractice(const platform::db::Alias& alias) {
  ServerCreationFailure().clear();
  platform::db::Database base;
  if (!base.open(alias)) return;  // the check says the server does not answer
  std::vector<std::string> found;
  const platform::db::Status status = MakePracticeDatabase(base, &found);
  const std::string where =
      alias.database + (alias.schema.empty() ? "" : "." + alias.schema) + "@" + alias.host;
  if (!status) {
    ServerCreationFailure() = status.message();
    WriteAppLog("Création de la base de données " + where + " impossible : " + status.message());
  } else if (found.empty()) {
    WriteAppLog("Base de données créée : " + where);
  }
}

}  // namespace

void CreateFirstDatabase(const Configuration& config) {
  if (!config.CreateAlias) return;
  const auto alias = platform::db::findAlias(config.DatabaseAlias, config.ProgramFolder);
  if (alias && alias->engine == platform::db::Engine::Postgres) {
    MakeServerPractice(*alias);
    return;
  }
  const fs::path folder = platform::resolveNoCase(config.ProgramFolder, kDataFolder);
  const fs::path file = folder / platform::db::Alias::kSqliteFileName;
  std::error_code ec;
  if (fs::exists(file, ec)) return;
  fs::create_directories(folder, ec);
  const platform::db::Status status = MakePracticeFile(file);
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
      // The server refused the making of the tables: say why rather than that they lack.
      if (!ServerCreationFailure().empty() && IsServerAlias(config))
        return Tr("Création des tables de la base de données de l'alias %1 impossible : %2. Le "
                  "logiciel ne peut être lancé.")
            .arg(QString::fromStdString(config.DatabaseAlias),
                 QString::fromStdString(ServerCreationFailure()))
            .toStdString();
      [[fallthrough]];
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
