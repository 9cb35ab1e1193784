#include "shell/vard_application.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

#include "platform/local_bus.h"
#include "platform/prompt.h"
#include "platform/single_instance.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/demo_screenshots.h"
#include "shell/tf_about.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace {

VardApplication* running = nullptr;
constexpr int kSplashGaugeStep = 5;
constexpr int kDataModuleGaugeStep = 15;

}  // namespace

VardApplication::VardApplication(Configuration& config, StartParts parts)
    : config_(config), parts_(std::move(parts)) {
  running = this;
  if (parts_.balanceReader) balanceReader_ = parts_.balanceReader();
}

VardApplication::~VardApplication() {
  // The windows go in the reverse order of their creation, the main window last; a window
  // going asks for others already gone, which is no miss.
  windowsCreated_ = false;
  while (!windows_.empty()) windows_.pop_back();
  balanceReader_.reset();
  normes_.reset();
  data_.reset();  // the windows bound to its tables are gone
  print_.reset();
  about_.reset();
  bus_.reset();
  instance_.reset();
  if (running == this) running = nullptr;
}

VardApplication* VardApplication::Instance() {
  return running;
}

void VardApplication::AdvanceGauge(int step) {
  if (running != nullptr && running->about_) running->about_->AdvanceGauge(step);
}

QWidget* VardApplication::Window(std::string_view name) const {
  for (const auto& [windowName, window] : windows_) {
    if (windowName == name) return window.get();
  }
  return nullptr;
}

void VardApplication::AdoptWindow(const std::string& name, std::unique_ptr<QWidget> window) {
  windows_.emplace_back(name, std::move(window));
}

void VardApplication::AdoptNormes(std::shared_ptr<TNormes> normes) {
  normes_ = std::move(normes);
}

void VardApplication::AdoptPrint(std::shared_ptr<TF_Print> print) {
  print_ = std::move(print);
}

bool VardApplication::RunsAlone() {
  if (!config_.OneShot) return true;
  instance_ = std::make_unique<platform::SingleInstance>(kProgramName);
  if (!instance_->tryLock()) {
    // The check could not be made: the program does not start on a guess.
    if (!instance_->refusal().empty()) {
      WriteAppLog("Copie unique non vérifiable : " + instance_->refusal());
      platform::showMessage(
          QCoreApplication::translate(
              "VardApplication",
              "Le dossier %1 n'est pas réservé à votre compte : le programme ne peut pas "
              "vérifier qu'il est seul à fonctionner et ne démarre pas. Supprimez ce dossier "
              "puis relancez le programme.")
              .arg(QString::fromStdString(platform::runtimeFolderLocation().string()))
              .toStdString(),
          config_.ApplicationTitle.toStdString(), platform::PromptIcon::Error);
      return false;
    }
    // A copy already runs: it has been asked to come to the front, and the user is told
    // why this one does not open.
    platform::showMessage(
        QCoreApplication::translate("VardApplication",
                                    "Le programme est déjà ouvert : sa fenêtre est ramenée au "
                                    "premier plan.")
            .toStdString(),
        config_.ApplicationTitle.toStdString(), platform::PromptIcon::Information);
    return false;
  }
  for (const char* sibling : kSiblingPrograms) {
    if (platform::isProgramRunning(sibling)) {
      platform::showMessage(
          QCoreApplication::translate("VardApplication",
                                      "Veuillez fermer les autres applications Quillomar !")
              .toStdString(),
          config_.ApplicationTitle.toStdString(), platform::PromptIcon::Warning);
      return false;
    }
  }
  return true;
}

void VardApplication::ListenOnBus() {
  bus_ = std::make_unique<platform::LocalBus>();
  bus_->setRaiseHandler(
      [] { WriteAppLog("Fenêtre ramenée au premier plan à la demande d'une autre copie"); });
  std::string error;
  // A second copy (single instance off) runs without the bus: the first one answers.
  if (!bus_->listen(kProgramName, &error)) {
    std::fprintf(stderr, "vard99 runs without the local bus: %s\n", error.c_str());
    bus_.reset();
  }
}

void VardApplication::CreateLongLivedWindows() {
  for (const WindowGroup& group : parts_.windows) {
    for (const LongLivedWindow& entry : group.windows) {
      windows_.emplace_back(entry.name, entry.create(config_));
      if (config_.TerminateRequested) return;
    }
    AdvanceGauge(group.gaugeStep);
  }
  windowsCreated_ = true;
}

bool VardApplication::LoggedIn() {
  return !parts_.login || parts_.login(config_, *data_);
}

bool VardApplication::StartUp() {
  if (!RunsAlone()) return false;
  ListenOnBus();
  QApplication::setOverrideCursor(Qt::WaitCursor);

  about_ = std::make_unique<TF_About>(config_);
  about_->setWindowFlag(Qt::SplashScreen);
  about_->show();
  about_->repaint();
  AdvanceGauge(kSplashGaugeStep);

  if (parts_.print) print_ = parts_.print(config_, Window("TfmVardMain") != nullptr);
  if (config_.DatabaseChecked && !config_.TerminateRequested) {
    data_ = std::make_unique<TF_Data>(config_);
    if (parts_.normes) normes_ = parts_.normes(*data_);
    AdvanceGauge(kDataModuleGaugeStep);
    if (!config_.TerminateRequested && !LoggedIn()) loginRefused_ = true;
    if (!config_.TerminateRequested && !loginRefused_) CreateLongLivedWindows();
  }

  SaveSplashScreenshot(*about_);
  about_->EndStartUp();
  QApplication::restoreOverrideCursor();
  return config_.MainWindowReady && !config_.TerminateRequested;
}

int VardApplication::Run() {
  if (!StartUp()) {
    // A second copy, a sibling program or a cancelled login ends without an error code
    // (each said why); a start that failed is an error.
    return about_ && !loginRefused_ ? 1 : 0;
  }
  QWidget* mainWindow = Window("TfmVardMain");
  mainWindow->show();
  SaveMainWindowScreenshotAndQuit(*mainWindow);
  return QApplication::exec();
}

}  // namespace vard99
