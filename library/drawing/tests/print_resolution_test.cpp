/*
 * Checks the resolution used when no printer is installed: 600 in both directions by default,
 * otherwise the value in the settings file. The fixture skips the tests where a default printer
 * exists and points VARD_HOME at a temporary folder, so a test must write its settings before it
 * calls PrintResolution.
 */
#include "drawing/print_resolution.h"

#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace vardbox {
namespace {

// Points the home folder at a fresh folder for one test, and back afterwards.
class PrintResolutionSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QPrinterInfo::defaultPrinter().isNull())
      GTEST_SKIP() << "a printer is installed: its resolution is used";
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("VARD_HOME")) saved_ = old;
    setenv("VARD_HOME", home_.path().toUtf8().constData(), 1);
  }
  void TearDown() override {
    if (saved_)
      setenv("VARD_HOME", saved_->c_str(), 1);
    else
      unsetenv("VARD_HOME");
  }
  void WriteSettings(const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the text is on file before it is
    // read.
    std::ofstream(home_.path().toStdString() + "/Vardbox.ini") << text;
  }

  QTemporaryDir home_;
  std::optional<std::string> saved_;
};

TEST_F(PrintResolutionSetting, WithoutPrinterOrSettingIs600Dpi) {
  const TPrintResolution r = PrintResolution();
  EXPECT_EQ(r.x, 600);
  EXPECT_EQ(r.y, 600);
}

TEST_F(PrintResolutionSetting, WithoutPrinterComesFromTheSettings) {
  WriteSettings("[Main]\nPatId=12\n[PRINT]\nResolution=300\n");
  const TPrintResolution r = PrintResolution();
  EXPECT_EQ(r.x, 300);
  EXPECT_EQ(r.y, 300);
}

}  // namespace
}  // namespace vardbox
