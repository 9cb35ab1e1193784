// Pictures of the splash and of the main window with its pages, under a virtual display,
// written into the build folder's screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/tf_about.h"
#include "shell/tfm_vard_main.h"

namespace vard99 {
namespace {

// The one application of the screenshot tests, shared with the other windows' pictures.
QApplication& App() {
  return platform::testing::qtApp();
}

void Save(QWidget& window, const char* name) {
  QDir().mkpath(SCREENSHOT_FOLDER);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  const QString file = QDir(SCREENSHOT_FOLDER).filePath(QString::fromLatin1(name));
  ASSERT_TRUE(window.grab().save(file)) << file.toStdString();
}

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    config_.ProgramFolder = home_.path().toStdString();
    std::ofstream(config_.ProgramFolder / "Vardbox.ini") << "[PLATE]\nName=LOVRA\n";
  }
  void install(const char* branding) {
    std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / branding,
                               config_.ProgramFolder / branding);
  }

  QTemporaryDir home_;
  Configuration config_;
};

TEST_F(Screenshots, SplashOfTheStandardEdition) {
  install("vard_podo.png");
  TF_About splash(config_);
  splash.AdvanceGauge(45);
  splash.show();
  Save(splash, "splash.png");
  EXPECT_EQ(config_.ApplicationTitle, "kostra");
}

TEST_F(Screenshots, LightSplashOfABrandedEdition) {
  install("vard_sport.png");
  TF_About splash(config_);
  splash.AdvanceGauge(80);
  splash.show();
  Save(splash, "splash_light.png");
  EXPECT_EQ(config_.EditionCode, 2);
}

TEST_F(Screenshots, MainWindowWithItsThirteenPages) {
  install("vard_podo.png");
  TF_About splash(config_);  // the style of the edition, as at start
  TfmVardMain window(config_);
  window.show();
  Save(window, "main_window.png");
  EXPECT_EQ(window.PC_PAGE()->count(), 13);
  EXPECT_TRUE(config_.MainWindowReady);
}

}  // namespace
}  // namespace vard99
