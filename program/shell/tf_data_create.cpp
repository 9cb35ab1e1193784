// The data module's creation: the alias and the data folders, the connection, the
// vocabulary of a new interface language, and every table opened.
#include <QCoreApplication>
#include <optional>
#include <system_error>

#include "platform/db/alias.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "shell/app_log.h"
#include "shell/bilan_param_file.h"
#include "shell/configuration.h"
#include "shell/database_check.h"
#include "shell/shared_folder.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

// The folder a re-created alias points to, and the workstation's files of a server alias.
constexpr const char* kDataFolderName = "DATA";
constexpr int kConnectedGaugeStep = 10;

fs::path MadeFolder(const fs::path& parent, const char* name) {
  const fs::path folder = platform::resolveNoCase(parent, name);
  std::error_code ec;
  fs::create_directories(folder, ec);  // a failure is not reported
  return folder;
}

}  // namespace

void TF_Data::F_DataCreate() {
  Configuration& config = config_;  // the values the module fills for the others
  const fs::path home = config.ProgramFolder;
  // 1-2. The alias, written again on DATA/ as an SQLite database when asked (never
  // over a database server's, as the check at start has it).
  std::optional<db::Alias> alias;
  if (RecreatesAlias(config)) {
    db::Alias created;
    created.name = config.DatabaseAlias;
    created.engine = db::Engine::Sqlite;
    created.dataFolder = platform::resolveNoCase(home, kDataFolderName);
    if (db::writeAlias(created, home)) alias = created;
  } else {
    alias = db::findAlias(config.DatabaseAlias, home);
  }
  if (!alias) {
    RefuseDatabase(
        QCoreApplication::translate("TF_Data", "Information BDE : alias %1 introuvable !")
            .arg(QString::fromStdString(config.DatabaseAlias))
            .toStdString(),
        {});
    return;
  }
  // A database server has no folder of its own: the workstation keeps its files in DATA/
  // of its home folder; the documents, letters and films go to the practice's shared
  // folder when the alias names one, so that every workstation finds them.
  const bool shared = alias->engine == db::Engine::Postgres && !alias->dataFolder.empty();
  DataFolder = alias->engine == db::Engine::Sqlite ? alias->dataFolder
                                                   : platform::resolveNoCase(home, kDataFolderName);
  const fs::path filesFolder = shared ? alias->dataFolder : DataFolder;
  if (shared) {
    const std::string problem = SharedFolderProblem(filesFolder);
    if (!problem.empty()) {
      WriteAppLog(problem);
      platform::showMessage(problem, config.ApplicationTitle.toStdString(),
                            platform::PromptIcon::Warning);
    }
  }
  // 3-4. The folders of documents, letters and films (a missing share is not made).
  config.DataFolder = DataFolder;
  const auto folder = [&](const fs::path& parent, const char* name) {
    return shared ? platform::resolveNoCase(parent, name) : MadeFolder(parent, name);
  };
  config.DocumentsFolder = folder(filesFolder, "Documents");
  config.AttachedFolder = folder(config.DocumentsFolder, "Attached");
  config.MailsFolder = folder(config.DocumentsFolder, "Mails");
  config.MoviesFolder = folder(filesFolder, "Movies");
  // 6. The connection; the vocabulary of step 5 lives in the database, so it comes after.
  const db::Status connected = DB.open(*alias);
  if (!connected) {
    RefuseDatabase(NotADatabaseMessage(config), connected.message());
    return;
  }
  // 5. After a language switch, the new language's vocabulary replaces the rows.
  if (fs::exists(config.ProgramSettings())) {
    platform::IniFile settings(config.ProgramSettings());
    if (settings.readBool("Main", "ChangeLanguage", false)) {
      const BilanParamLoad load = LoadBilanParam(DB, DataFolder, config.Language);
      if (!load.error.empty()) WriteAppLog(load.error);
      settings.writeBool("Main", "ChangeLanguage", false);
    }
  }
  // 7-8.
  VardApplication::AdvanceGauge(kConnectedGaugeStep);
  const db::Status opened = openTables();
  // The check at start found the schema's tables: one that does not open as the module
  // needs it belongs to another schema.
  if (!opened) RefuseDatabase(ForeignSchemaMessage(config), opened.message());
}

void TF_Data::RefuseDatabase(const std::string& message, const std::string& engineError) {
  if (!engineError.empty())
    WriteAppLog("Base de données " + config_.DatabaseAlias + " : " + engineError);
  platform::showMessage(message, config_.ApplicationTitle.toStdString(),
                        platform::PromptIcon::Error);
  DB.close();
  TerminateApplication(config_);
}

}  // namespace vard99
