// The main window on the real library, within the program's application beside its
// settings window, on the home and database of the settings window's tests.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>

#include "main_window/tfm_vard_main.h"
#include "settings/tfm_options.h"
#include "shell/tests/started_library/options_fixture.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99::testing {

class MainWindowTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app_ = std::make_unique<VardApplication>(config_);
    AdoptSettingsWindow();
  }
  void TearDown() override {
    main_.reset();
    app_.reset();
    VDExit();
    OptionsTest::TearDown();
  }

  // The settings window the main window finds by name; a test may give a stand-in.
  virtual void AdoptSettingsWindow() {
    auto options = std::make_unique<TfmOptions>(config_, data());
    options_ = options.get();
    app_->AdoptWindow("TfmOptions", std::move(options));
  }
  // What the main window goes through once made: by default it is shown.
  virtual void PrepareMain(TfmVardMain& window) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // The main window, made at the first call.
  TfmVardMain& main() {
    if (!main_) newMain();
    return *main_;
  }
  // A main window made anew, in place of the one before.
  TfmVardMain& newMain() {
    main_ = std::make_unique<TfmVardMain>(config_, &data());
    PrepareMain(*main_);
    return *main_;
  }
  template <typename W = QWidget>
  W* ctl(const char* name) {
    W* w = main().control<W>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  std::unique_ptr<VardApplication> app_;
  TfmOptions* options_ = nullptr;  // the real settings window, when adopted
  std::unique_ptr<TfmVardMain> main_;
};

}  // namespace vard99::testing
