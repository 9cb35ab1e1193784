// The language chooser as a person sees it (xvfb-run).
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "platform/tests/qt_test_app.h"
#include "shell/tfm_language.h"

namespace vard99 {
namespace {

TEST(LanguageChooserScreenshot, FrenchSelectedAmongTheInstalledLanguages) {
  platform::testing::qtApp();
  TfmLanguage chooser({12, 7, 16, 10}, 12);
  chooser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
  QTest::qWait(100);
  QDir().mkpath(SCREENSHOT_FOLDER);
  ASSERT_TRUE(chooser.grab().save(QString(SCREENSHOT_FOLDER) + "/tfm_language.png"));
}

}  // namespace
}  // namespace vard99
