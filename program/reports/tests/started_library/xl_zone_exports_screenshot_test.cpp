// The 12-zone and medio-lateral export dialogs as a clinician sees them over a loaded
// dynamic measurement (run under xvfb-run).
#include <QApplication>
#include <QDir>
#include <QTest>

#include "posture/tests/started_library/twelve_zone_fixture.h"
#include "reports/tfm_xl_exp_lat.h"
#include "reports/tfm_xl_exp_seq.h"

namespace vard99::testing {
namespace {

using XlZoneExportPicture = TwelveZoneTest;

// The ASSERT inside leaves only this helper, so a window that is never exposed fails the test
// without a grab.
void Picture(QDialog& dialog, const char* file) {
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Several rounds, because handling one event can post further layout or paint events that must
  // be done before the grab.
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  QDir().mkpath(SCREENSHOT_FOLDER);
  EXPECT_TRUE(dialog.grab().save((QString(SCREENSHOT_FOLDER) + "/") + file));
}

TEST_P(XlZoneExportPicture, TheTwelveZoneDialogNamesTheQuantitiesAsThePageDoes) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  LoadOneMeasure(20);
  EnterSequence();
  TfmXLExpSeq dialog(config_, &data());
  // The page supplies the caption of the quantities, so it is handed over after the measure is
  // loaded and before the picture.
  dialog.setPage(page_);
  Picture(dialog, "tfm_xl_exp_seq.png");
}

// No measures or window are set: the dialog is pictured with the captions it has by itself.
TEST_P(XlZoneExportPicture, TheMedioLateralDialog) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  TfmXLExpLat dialog(config_, &data());
  Picture(dialog, "tfm_xl_exp_lat.png");
}

INSTANTIATE_PROGRAM_DB_TEST(XlZoneExportPicture);

}  // namespace
}  // namespace vard99::testing
