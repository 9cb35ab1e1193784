// Pictures of a walk: the walkway page on Analyse with its track, phases, curves and
// results, then with the zoom overview; the spatio-temporal table of two slots; the step
// synthesis. Run alone: the library keeps the walkway as the process's plate.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <string>

#include "footprint/tfm_spacio_temp.h"
#include "footprint/tfm_synthese.h"
#include "main_window/tests/started_library/walkway_fixture.h"

namespace vard99::testing {
namespace {

class WalkwayScreenshots : public WalkwayTest {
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
  void Save(QWidget* window, const std::string& name) {
    Settle();
    EXPECT_TRUE(window->grab().save(Folder() + "/" + QString::fromStdString(name) + ".png"));
  }
};

TEST_P(WalkwayScreenshots, TheWalkwayPageItsOverviewTheTableAndTheSynthesis) {
  // The walkway first: the main window starts the library on the plate it finds.
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  main().resize(1280, 900);
  model().Slot(1).CurrentImage = 80;
  walkway_->NumImageChanged();
  Save(&main(), "analyse_marche");

  walkway_->control<QSlider>("tbZoom")->setValue(250);
  Save(&main(), "analyse_marche_zoom");
  walkway_->control<QSlider>("tbZoom")->setValue(100);

  model().CopySlot(2, 1);
  TfmSpacioTemp table(config_, model(), &main());
  table.ShowModal(0);
  table.show();
  Save(&table, "calculs_spatio_temporels");
  table.hide();

  TfmSynthese synthesis(config_, model(), false, 2, &main());
  synthesis.Prepare(QStringLiteral("Vard - MARTIN Lea"));
  synthesis.resize(1280, 900);
  synthesis.show();
  Settle();
  synthesis.MoveCursor(30);
  Save(&synthesis, "synthese_pas");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, WalkwayScreenshots, ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing
