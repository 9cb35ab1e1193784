// The settings window's "Générales", "Couleurs" and "Communication" pages as a person
// sees them (run under xvfb-run).
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "maintenance/schema/test_database.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"
#include "shell/tests/fresh_database.h"
#include "shell/tf_about.h"
#include "shell/tf_data.h"
#include "settings/tfm_options.h"

namespace vard99 {
namespace {

// The colours of an installation that has chosen none: the file holds only the zones,
// which have no default; every other swatch shows the colour a missing key gives.
std::string ZoneColours() {
  std::string text = "[Couleurs]\n";
  const uint32_t zones[] = {0x3030F0, 0x30A0F0, 0x30F0F0, 0x30F030, 0xF0F030, 0xF03030, 0xF030F0};
  for (int n = 1; n <= 7; ++n) text += "Zone" + std::to_string(n) + "=" + std::to_string(zones[n - 1]) + "\n";
  return text;
}

TEST(SettingsWindowScreenshot, ThreePages) {
  platform::testing::qtApp();
  std::unique_ptr<schema::TestDatabase> fresh;
  Configuration config;
  config.SettingsFileName = kMainSettingsFile;
  testing::MakeFreshDatabase(fresh, config);
  if (HasFatalFailure()) return;
  std::ofstream(config.ProgramFolder / "Vardbox.ini")
      << "[PLATE]\nName=LOVRA\n[PlatePosturo]\nPortDevice=/dev/ttyUSB0\n"
         "CCalibration0=20000\nCCalibration1=20000\nCCalibration2=20000\n";
  std::ofstream(config.ProgramFolder / kMainSettingsFile)
      << "[Options]\nSaveDir=" << config.ProgramFolder.string() << "\n"
      << ZoneColours();
  std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / "vard_podo.png",
                             config.ProgramFolder / "vard_podo.png");
  TF_About splash(config);  // the style of the standard edition, as at start
  TF_Data data(config);
  ASSERT_FALSE(config.TerminateRequested);
  // A posture plate found at start, so that its panel and page show.
  config.PlateFamily = PlateFamilyCode::Posture;
  config.LibraryInitResult = 1;

  TfmOptions window(config, data);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The reset changes nothing here: a missing key already reads as its reset colour.
  platform::ScriptedResponder responder;
  responder.answer(platform::Answer::Ok);
  platform::setResponderForTests(&responder);
  window.findChild<QPushButton*>("btnReset")->click();
  platform::setResponderForTests(nullptr);
  QDir().mkpath(SCREENSHOT_FOLDER);
  const std::pair<int, const char*> pages[] = {{kOptionsGenerales, "generales"},
                                               {kOptionsCouleurs, "couleurs"},
                                               {kOptionsCommunication, "communication"}};
  for (const auto& [page, name] : pages) {
    window.findChild<QTabWidget*>("PC")->setCurrentIndex(page);
    QTest::qWait(100);
    const QString file = QString(SCREENSHOT_FOLDER) + "/tfm_options_" + name + ".png";
    ASSERT_TRUE(window.grab().save(file));
  }
  window.hide();
}

}  // namespace
}  // namespace vard99
