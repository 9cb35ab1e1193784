#include "maintenance/harvel_app.h"

#include <QApplication>
#include <cstdio>

#include "maintenance/command_line.h"
#include "maintenance/run_files.h"
#include "maintenance/tf_data.h"
#include "maintenance/tfm_main.h"
#include "platform/prompt.h"

namespace harvel {

HarvelApp::HarvelApp() = default;

HarvelApp::~HarvelApp() {
  main_.reset();  // the data module outlives the windows
  data_.reset();
  if (unattended_) platform::setResponderForTests(nullptr);
}

bool HarvelApp::start(const std::filesystem::path& programFolder,
                      const std::vector<std::string>& arguments) {
  // Unattended, no box waits for a user: what it would say goes to the error output.
  if (unattended(arguments)) {
    unattended_ = std::make_unique<UnattendedResponder>(programFolder);
    platform::setResponderForTests(unattended_.get());
  }
  // Without a bus folder of our own, another user's program could answer for the
  // main program, or hide it: Harvel then does not start.
  std::string folderError;
  if (platform::runtimeFolder(&folderError).empty()) {
    std::fprintf(stderr, "harvel: %s\n", folderError.c_str());
    platform::showMessage("Le dossier " + platform::runtimeFolderLocation().string() +
                          " n'est pas réservé à votre compte : impossible de vérifier que les "
                          "applications Quillomar sont fermées. Supprimez ce dossier puis "
                          "relancez Harvel.");
    return false;
  }
  for (const char* program : kProgramsInTheWay) {
    if (platform::isProgramRunning(program)) {
      platform::showMessage("Veuillez fermer toutes les applications Quillomar !");
      return false;
    }
  }
  std::string error;
  if (!bus_.listen(kBusName, &error)) {
    std::fprintf(stderr, "harvel: not on the local bus: %s\n", error.c_str());
  }
  data_ = std::make_unique<TF_Data>(programFolder);
  // Switches run over every row: a damaged database is found before it is opened, and
  // left as it is.
  const bool switches = !parseSwitches(arguments).empty();
  data_->checkEveryPage(switches);
  if (!data_->DataModuleCreate()) {
    if (switches && data_->damaged()) startExitCode_ = kSwitchFailedExitCode;
    return false;
  }
  // What an import run killed halfway left: finished when its rows were committed.
  RunFiles::Recover(data_->dataFolder());
  main_ = std::make_unique<TfmMain>(*data_, arguments);
  return true;
}

int HarvelApp::run() {
  if (!main_) return 1;
  const bool troubled = unattended_ && unattended_->troubled();
  const int failed = main_->switchFailed() || troubled ? kSwitchFailedExitCode : 0;
  if (main_->endRequested()) return failed;
  main_->show();
  const int result = QApplication::exec();
  return failed != 0 ? failed : result;
}

}  // namespace harvel
