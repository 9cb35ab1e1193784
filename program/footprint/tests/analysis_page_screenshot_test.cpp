// The Analyse page as a clinician sees it: the tool bars around both feet of a step.
#include <QDir>
#include <QTest>
#include <fstream>

#include "shell/tests/started_library/analysis_page_fixture.h"
#include "shell/unit_labels.h"

namespace vard99::testing {
namespace {

class AnalysisPagePicture : public AnalysisPageTest {
 protected:
  void SetUp() override {
    AnalysisPageTest::SetUp();
    config_.Units = UnitLabelsFor(1, 0);
    // The practice's colours: white ground, black texts and axes, the three iso zones.
    std::ofstream(config_.ProgramSettings())
        << "[Couleurs]\nShape0=16777215\nShape21=0\nShape22=0\nShape23=0\n"
           "Shape24=255\nShape25=65280\nShape26=16711680\nShape36=0\n";
  }
};

TEST_P(AnalysisPagePicture, BothFeetWithTheToolBars) {
  LoadTwoFeet();
  TfmVardMain& w = main();
  w.resize(1280, 900);
  QCoreApplication::processEvents();
  w.ShowCurrentMeasure();
  model().RefreshView(kViewAnalysis);
  QDir().mkpath(SCREENSHOT_FOLDER);
  ASSERT_TRUE(w.grab().toImage().save(QString(SCREENSHOT_FOLDER) + "/analysis_page.png"));
}

// A laptop screen: both feet of the pair, each with its results and the image number.
TEST_P(AnalysisPagePicture, BothFeetAt1280By800) {
  LoadTwoFeet();
  TfmVardMain& w = main();
  w.resize(1280, 800);
  QCoreApplication::processEvents();
  model().Slot(1).CurrentImage = 4;
  model().Slot(2).CurrentImage = 4;
  w.ShowCurrentMeasure();
  model().RefreshView(kViewAnalysis);
  QDir().mkpath(SCREENSHOT_FOLDER);
  ASSERT_TRUE(w.grab().toImage().save(QString(SCREENSHOT_FOLDER) + "/analysis_page_1280x800.png"));
}

INSTANTIATE_PROGRAM_DB_TEST(AnalysisPagePicture);

}  // namespace
}  // namespace vard99::testing
