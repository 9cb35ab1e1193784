// The video export's compressor choice and its wait window as a person sees them
// (xvfb-run).
#include <gtest/gtest.h>

#include <QDir>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"
#include "shell/tfm_compressor.h"
#include "shell/tfm_display.h"

namespace vard99 {
namespace {

// ASSERT_TRUE needs a void function and leaves only this one: after a failure here the calling
// test goes on with its next line.
void Save(QWidget& w, const char* name) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Exposure only tells that the window is on the screen; this wait lets pending events paint it
  // before the grab.
  QTest::qWait(100);
  QDir().mkpath(SCREENSHOT_FOLDER);
  ASSERT_TRUE(w.grab().save(QString(SCREENSHOT_FOLDER) + "/" + name));
}

TEST(VideoScreenshot, CompressorChoiceAndWaitWindow) {
  platform::testing::qtApp();
  Configuration config;
  TfmCompressor dialog(config);
  dialog.show();
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbMjpeg")->isChecked()) << "Motion JPEG first";
  EXPECT_EQ(dialog.findChild<QSpinBox*>("seQuality")->value(), 70);
  Save(dialog, "tfm_compressor.png");
  // The quality field must follow the choice at once: no events are processed between this line
  // and the check.
  dialog.findChild<QRadioButton*>("rbNone")->setChecked(true);
  EXPECT_FALSE(dialog.findChild<QSpinBox*>("seQuality")->isEnabled())
      << "no quality without compression";
  Save(dialog, "tfm_compressor_none.png");
  dialog.hide();

  auto* wait = new TfmDisplay(config);
  wait->ProgressBar()->setMaximum(101);
  // 40 of 101 steps shows the bar about 40 percent full, as in the middle of an export.
  wait->ProgressBar()->setValue(40);
  wait->Show("Compression et enregistrement des vidéos en cours ... Patientez", true);
  Save(*wait, "video_export_wait.png");
  wait->close();
}

}  // namespace
}  // namespace vard99
