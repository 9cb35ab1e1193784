// The settings window on a home folder of its own: the program settings file, the
// library's Vardbox.ini on a simulated plate, the database of the engine under test
// and the real library, started on demand (with the posture plate peer when asked).
#pragma once

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "shell/tests/program_db_fixture.h"
#include "shell/tests/started_library/library_call_log.h"
#include "settings/tfm_options.h"
#include "simulators/posture_plate_peer.h"
#include "vardbox.h"

namespace vard99::testing {

// Library start flags of the posture plate family: both parameter windows, the posture
// plate beside the pressure plate.
constexpr int32_t kPostureFlags = 0x403;
constexpr int32_t kPressureFlags = 3;

class OptionsTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    home_ = std::getenv("VARD_HOME");
    ASSERT_FALSE(home_.empty());
    // One process may run several tests: each starts on an empty home.
    for (const auto& entry : std::filesystem::directory_iterator(home_))
      std::filesystem::remove_all(entry.path());
    config_.ProgramFolder = home_;
    config_.SettingsFileName = kMainSettingsFile;
    config_.MoviesFolder = home_ / "Movies";
    ASSERT_TRUE(fresh().writeAlias(kMainAlias, home_));
    write("Vardbox.ini",
          "[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\n"
          "[PlatePosturo]\nTypePlate=2\n");
    platform::setResponderForTests(&responder_);
    ClearLibraryCalls();
  }
  void TearDown() override {
    window_.reset();
    if (libraryStarted_) VDExit();
    platform::setResponderForTests(nullptr);
    ProgramDbTest::TearDown();
  }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(home_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(home_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  platform::IniFile programIni() const { return platform::IniFile(home_ / kMainSettingsFile); }
  platform::IniFile libraryIni() const { return platform::IniFile(home_ / "Vardbox.ini"); }

  // Starts the library on the test's database; with the posture plate, on the peer.
  int32_t startLibrary(int32_t flags = kPressureFlags) {
    if (flags == kPostureFlags) {
      libraryIni().writeString("PlatePosturo", "PortDevice", peer().devicePath().string());
      config_.PlateFamily = PlateFamilyCode::Posture;
    }
    const int32_t result = VDInit(0, nullptr, kMainAlias, flags);
    libraryStarted_ = result > 0 || result == -5 || result == -6;
    config_.LibraryInitResult = result;
    config_.AcquisitionsEnabled = result > 0;
    return result;
  }
  ::simulators::PosturePlatePeer& peer() {
    if (!peer_) peer_ = std::make_unique<::simulators::PosturePlatePeer>(2);
    return *peer_;
  }

  TfmOptions& window() {
    if (!window_) window_ = std::make_unique<TfmOptions>(config_, data());
    return *window_;
  }
  // Shown and active, as when the user works in it.
  TfmOptions& shown(int page = kOptionsGenerales) {
    TfmOptions& w = window();
    w.SetPage(page);
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    return w;
  }
  void destroyWindow() { window_.reset(); }
  template <typename W>
  W* child(const char* name) {
    W* w = window().findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // The texts of the messages shown since the last call.
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (std::size_t i = seen_; i < responder_.asked().size(); ++i)
      texts.push_back(responder_.asked()[i].text);
    seen_ = responder_.asked().size();
    return texts;
  }

  platform::FakeClock clock_;  // the posture plate's waits pass at once
  std::filesystem::path home_;
  platform::ScriptedResponder responder_;

 private:
  std::unique_ptr<::simulators::PosturePlatePeer> peer_;
  std::unique_ptr<TfmOptions> window_;
  bool libraryStarted_ = false;
  std::size_t seen_ = 0;
};

}  // namespace vard99::testing
