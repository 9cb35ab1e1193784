// Pictures of the walkway multi-pass recording: the window with three passes, their
// curves and means, and the pass chooser in both its modes. Run with the walkway's
// pictures: the library keeps the walkway as the process's plate.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <string>

#include "footprint/tfm_multitrack.h"
#include "footprint/tfm_save_multi.h"
#include "main_window/tests/started_library/walkway_fixture.h"

namespace vard99::testing {
namespace {

class MultiPassWalkwayScreenshots : public WalkwayTest {
 protected:
  static QString Folder() {
    const QString folder = QString(SCREENSHOT_FOLDER);
    QDir().mkpath(folder);
    return folder;
  }
  static void Settle() {
    for (int i = 0; i < 4; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(30);
    }
  }
  static void Save(QWidget* window, const std::string& name) {
    EXPECT_TRUE(window->grab().save(Folder() + "/" + QString::fromStdString(name) + ".png"));
  }
};

TEST_P(MultiPassWalkwayScreenshots, ThreePassesAndThePassChooserInBothModes) {
  // A walk first, for the examination and the walkway as the library's plate.
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  config_.PlateFamily = PlateFamilyCode::Walkway;
  {
    // Under the remote control: no parameter dialog, no question on leaving.
    TfmMultitrack passes(config_, data(), true, &main());
    bool shot = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (shot || passes.PassCount() < 3) return;
      shot = true;
      passes.control<QAbstractButton>("rgParam1")->click();  // surfaces
      passes.PB0Click(1);
      QCoreApplication::processEvents();
      Save(&passes, "acquisition_multiple_trois_passages");
      passes.btnCloseClick();
    });
    watch.start();
    passes.ShowModal();
    watch.stop();
    EXPECT_TRUE(shot);
  }
  {
    TfmSaveMulti chooser(config_, &main());
    for (int n = 0; n < TfmSaveMulti::kBoxes; ++n) chooser.SetCheckBox(n, n < 3, n == 1);
    QTimer::singleShot(50, &chooser, [&] {
      Settle();
      Save(&chooser, "selection_passages");
      chooser.reject();
    });
    chooser.ShowModal(false);
  }
  {
    TfmSaveMulti chooser(config_, &main());
    QTimer::singleShot(50, &chooser, [&] {
      chooser.findChild<QCheckBox*>("CheckBox0")->setChecked(true);
      chooser.findChild<QCheckBox*>("CheckBox2")->setChecked(true);
      Settle();
      Save(&chooser, "selection_conversion_deux_pas");
      chooser.reject();
    });
    chooser.ShowModal(true);
  }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, MultiPassWalkwayScreenshots, ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing
