// Real vard99 processes for the start-up tests: each on a home folder of the test, with
// the test's private bus folder and no display.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

#include "program_home.h"

namespace vard99::testing {

// A home a standard plate installation would have: the library's settings on a
// simulated plate and the branding picture; `kostra` is the program settings file.
// Nobody answers a login in these processes, so the installation is an English one,
// which asks none (the login is tested in the test process itself).
inline void InstallHome(const ProgramHome& home, const std::string& kostra) {
  std::string settings = kostra;
  if (settings.rfind("[Main]\n", 0) == 0) settings.insert(7, "Language=9\n");
  home.write("kostra.ini", settings);
  home.write("Vardbox.ini", "[PLATE]\nInterface=USB\nName=LOVRA\nTransport=simulated\n");
  std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / "vard_podo.png",
                             home.folder() / "vard_podo.png",
                             std::filesystem::copy_options::overwrite_existing);
}

class Vard99Process {
 public:
  // `screenshots`: the program saves its pictures there and ends once its main window shows.
  explicit Vard99Process(const ProgramHome& home, const std::string& screenshots = {}) {
    platform::testing::useTestRuntimeFolder();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARD_HOME", QString::fromStdString(home.folder().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!screenshots.empty()) env.insert("VARD_SCREENSHOTS", QString::fromStdString(screenshots));
    process_.setProcessEnvironment(env);
    process_.start(QString(VARD99_PATH), {});
  }
  ~Vard99Process() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

  // Ends it at once (SIGKILL), as a crash or a power cut would.
  void kill() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  // True when it ended within the time.
  bool finishes(int timeoutMs = 30000) { return process_.waitForFinished(timeoutMs); }
  bool running() const { return process_.state() == QProcess::Running; }
  int exitCode() const { return process_.exitCode(); }
  std::string errors() {
    errors_ += process_.readAllStandardError().toStdString();
    return errors_;
  }

 private:
  QProcess process_;
  std::string errors_;
};

}  // namespace vard99::testing
