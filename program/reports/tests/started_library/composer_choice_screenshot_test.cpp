// The choice of the two measurements that the composer prints together, with three
// coupled recordings loaded (run under xvfb-run).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTimer>

#include "posture/tests/started_library/posture_graph_fixture.h"
#include "reports/tfm_choix_mes.h"

namespace vard99::testing {
namespace {

using ComposerChoiceScreenshot = PostureGraphTest;

// Drives the modal choice as a user would, ticking measurements 1 and 3 of three, saves a picture
// of the window and checks the numbers it returns.
TEST_P(ComposerChoiceScreenshot, ThreeCoupledRecordingsOffered) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  StartGraph();
  for (int slot = 1; slot <= 3; ++slot) LoadCoupled(slot);
  kelmo_->MajBoutons(false);
  TfmChoixMes choice(config_);
  choice.setMeasures(model_.get());
  // Queued before ShowModal, which blocks in its own event loop. The steps run inside that loop,
  // and the click on B_Ok at the end lets the call return.
  QTimer::singleShot(0, &choice, [&choice] {
    choice.findChild<QCheckBox*>("cbMes1")->click();
    choice.findChild<QCheckBox*>("cbMes3")->click();
    // Lets pending layout and paint events finish before the panels are checked and the window is
    // grabbed.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_TRUE(choice.findChild<QLabel*>("Panel3")->isVisible());
    EXPECT_FALSE(choice.findChild<QLabel*>("Panel4")->isVisible());
    // Saving an image does not create missing folders.
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(choice.grab().save(QString(SCREENSHOT_FOLDER) + "/choix_mesures.png"));
    choice.findChild<QAbstractButton*>("B_Ok")->click();
  });
  EXPECT_EQ(choice.ShowModal(), QDialog::Accepted);
  EXPECT_EQ(choice.FirstChoice, 1);
  EXPECT_EQ(choice.SecondChoice, 3);
}

INSTANTIATE_PROGRAM_DB_TEST(ComposerChoiceScreenshot);

}  // namespace
}  // namespace vard99::testing
