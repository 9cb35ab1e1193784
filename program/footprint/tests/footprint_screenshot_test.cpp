// Pictures of the footprint views as a clinician sees them: the static footprint with
// its results, both feet of a step, the iso-pressure mode with its thresholds window.
#include <QDir>
#include <QPainter>
#include <QTest>
#include <fstream>

#include "footprint/tests/footprint_fixture.h"
#include "footprint/tf_iso.h"
#include "shell/unit_labels.h"

namespace vard99::testing {
namespace {

class FootprintPictures : public FootprintTest {
 protected:
  void SetUp() override {
    FootprintTest::SetUp();
    config_.Units = UnitLabelsFor(1, 0);
    // The practice's colours: white ground, black texts and axes, the three iso zones.
    std::ofstream(config_.ProgramSettings())
        << "[Couleurs]\nShape0=16777215\nShape21=0\nShape22=0\nShape23=0\n"
           "Shape24=255\nShape25=65280\nShape26=16711680\nShape36=0\n";
  }
  static void Save(const QImage& picture, const char* name) {
    QDir().mkpath(SCREENSHOT_FOLDER);
    ASSERT_TRUE(picture.save(QString(SCREENSHOT_FOLDER) + "/" + name));
  }
  // The single view as docked: laid out, shown, drawn, its results filled.
  void ShowSingle() {
    analyse_->MajUnites();
    analyse_->resize(1010, 600);
    analyse_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(analyse_));
    analyse_->FormResize();
    analyse_->AfficheResultats();
    model_->RefreshView(kViewAnalysis);
  }
};

TEST_P(FootprintPictures, TheStaticFootprintWithItsResults) {
  Start();
  Load(1, kStatic, 'S');
  ShowSingle();
  Save(analyse_->grab().toImage(), "footprint_static.png");
}

TEST_P(FootprintPictures, BothFeetOfAStep) {
  Start("step");
  Load(1, kDynamic, 'D');
  controls_->findChild<QPushButton*>("B_Twice")->setChecked(true);
  dyn_->MajUnites();
  dyn_->resize(1000, 640);
  dyn_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dyn_));
  dyn_->FormResize();
  dyn_->AfficheResultats();
  model_->RefreshView(kViewAnalysis);
  Save(dyn_->grab().toImage(), "footprint_two_feet.png");
}

TEST_P(FootprintPictures, IsoPressureWithItsThresholds) {
  Start();
  Load(1, kStatic, 'S');
  config_.IsoPc1 = 75;
  config_.IsoPc2 = 50;
  config_.IsoPc3 = 25;
  model_->Slot(1).DisplayMode = DisplayMode::Iso;
  TF_Iso iso(config_, model_.get());
  ShowSingle();
  iso.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&iso));
  QImage picture = analyse_->grab().toImage();
  QPainter painter(&picture);
  painter.drawImage(8, picture.height() - iso.height() - 8, iso.grab().toImage());
  painter.end();
  Save(picture, "footprint_iso.png");
}

INSTANTIATE_PROGRAM_DB_TEST(FootprintPictures);

}  // namespace
}  // namespace vard99::testing
