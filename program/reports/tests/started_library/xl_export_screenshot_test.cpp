// The spreadsheet export dialog as a clinician sees it, for a coupled and for a posture
// measurement (run under xvfb-run).
#include <QApplication>
#include <QDir>
#include <QTest>

#include "posture/tests/started_library/calculs_fixture.h"
#include "reports/tfm_xl_exp.h"

namespace vard99::testing {
namespace {

// Saves pictures of the export dialog, one for a coupled and one for a posture measurement. Each
// test loads slot 1 first, then Picture() builds the dialog on that model, shows it and writes the
// grabbed image into the screenshot folder.
class XlExportPicture : public CalculsTest {
 protected:
  void Picture(const char* file) {
    TfmXLExp dialog(config_, &data());
    dialog.setMeasures(model_.get());
    // Called directly, before the window is shown, so that the dialog is filled from the model
    // when it is grabbed.
    dialog.FormShow();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Exposure does not mean that all queued layout and paint events have run; these rounds let
    // them through before the grab.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    // Saving an image does not create missing folders.
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(dialog.grab().save((QString(SCREENSHOT_FOLDER) + "/") + file));
  }
};

TEST_P(XlExportPicture, ACoupledMeasurement) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  StartCalculs();
  LoadCoupled(1, {{"NOM", "MARTIN"}});
  ASSERT_FALSE(HasFailure());
  model_->CurrentSlot = 1;
  Picture("tfm_xl_exp_coupled.png");
}

TEST_P(XlExportPicture, APostureMeasurement) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  Start("standing", false);
  Load(1, kSequence, 'P');
  ASSERT_FALSE(HasFailure());
  Picture("tfm_xl_exp_posture.png");
}

INSTANTIATE_PROGRAM_DB_TEST(XlExportPicture);

}  // namespace
}  // namespace vard99::testing
