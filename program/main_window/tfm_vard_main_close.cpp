// The main window's close: the question, the library's end, and the periodic backup.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>

#include "platform/ini.h"
#include "platform/prompt.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "settings/periodic_backup.h"
#include "settings/tfm_options.h"
#include "main_window/remote_port.h"
#include "main_window/tfm_vard_main.h"
#include "records/tfm_courrier.h"
#include "shell/named_controls.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

// Decides whether the program may close, then saves its state and makes the backup when one is
// due. FormCloseQuery can refuse and ends the library as its last step; FormClose closes the
// remote port, has the library save its settings and runs PeriodicBackup. The settings window,
// when it exists, supplies the user and the backup folder. The backup's outcome goes into
// SaveIndex in the settings file, for later closes.
TfmOptions* OptionsWindow() {
  return LongLived<TfmOptions>();
}

// The backup folder as the settings window shows it, else as the settings file holds it.
fs::path BackupFolder(const Configuration& config) {
  if (TfmOptions* options = OptionsWindow())
    return options->Model().Values().SaveDir.trimmed().toStdString();
  // With no settings window and no settings file, the empty path stands for no folder.
  if (!fs::exists(config.ProgramSettings())) return {};
  platform::IniFile settings(config.ProgramSettings());
  return ReadBackupFolder(settings, config.ProgramFolder);
}

}  // namespace

// VDExit comes last because it ends the library: a refusal after it would leave the program open
// without one.
bool TfmVardMain::FormCloseQuery() {
  for (QWidget* button :
       {widgets_.patient.B_Pat_OK, widgets_.exam.B_Exa_OK, widgets_.acquisition.B_Pause}) {
    // An enabled button here is taken as the sign of an edit or a recording in progress.
    if (button->isEnabled()) {
      platform::showMessage("Mode édition activé ... Vous devez valider ou annuler !");
      return false;
    }
  }
  // On the letters page, a letter the user stays to save keeps the program open, unasked.
  if (auto* letters = LongLived<TfmCourrier>();
      letters != nullptr && pages_->currentIndex() == kPageCourrier && !letters->CheckSaved())
    return false;
  if (!platform::askOkCancel("Voulez-vous quitter ?\n\nNous vous rappelons qu'il faut sauvegarder "
                             "régulièrement votre fichier patient sur un support externe"))
    return false;
  return VDExit() > 0;
}

void TfmVardMain::FormClose() {
  if (comPort_ != nullptr) comPort_->Close();
  // Set before VDSaveIni, so that the save can include the user.
  if (TfmOptions* options = OptionsWindow()) VDSetLastUser(options->Model().Values().User.toInt());
  VDSaveIni();
  PeriodicBackup();
  closing_ = true;
}

void TfmVardMain::PeriodicBackup() {
  const fs::path folder = BackupFolder(config_);
  std::error_code ec;
  bool failed = false;
  if (config_.BackupDue && !BackupFolderReady(folder, config_.ProgramFolder)) {
    // Said at every due close until the folder is put right: no backup is made meanwhile.
    failed = true;
    platform::showMessage("Sauvegarde impossible : le répertoire de sauvegarde \"" +
                          folder.string() + "\" n'existe pas.");
  } else if (config_.BackupDue) {
    QLabel wait(QStringLiteral("Sauvegarde en cours ... Patientez"), this, Qt::Dialog);
    wait.setMargin(24);
    wait.show();
    // Draws the window at once, since the copying below gives the event loop no chance to paint
    // it.
    wait.repaint();
    const fs::path dataFolder = config_.ProgramFolder / "DATA";
    std::vector<std::string> missed = BackUpDatabase(
        platform::db::findAlias(config_.DatabaseAlias, config_.ProgramFolder), dataFolder, folder);
    // Added to the same list, so files the database copy missed do not stop this copy and one
    // message names them all.
    for (std::string& file :
         BackUp(dataFolder, config_.DocumentsFolder, config_.MoviesFolder, folder))
      missed.push_back(std::move(file));
    wait.hide();
    failed = !missed.empty();
    if (failed) {
      std::string names = missed.front();
      for (std::size_t i = 1; i < missed.size(); ++i) names += ", " + missed[i];
      platform::showMessage("Sauvegarde incomplète, non copié : " + names);
    }
  }
  // The overload with ec returns false on an error instead of throwing during the close.
  const bool folderExists = !folder.empty() && fs::is_directory(folder, ec);
  if (!fs::exists(config_.ProgramSettings())) return;
  platform::IniFile ini(config_.ProgramSettings());
  // Reached on closes without a due backup as well; a missing entry counts as 1.
  const int index = ini.readInteger("Options", "SaveIndex", 1);
  ini.writeInteger("Options", "SaveIndex",
                   NextSaveIndex(index, config_.BackupDue, folderExists, failed));
}

bool TfmVardMain::CopyFolder(const std::string& source, const std::string& destination) {
  return CopyFolderInto(source, destination);
}

}  // namespace vard99
