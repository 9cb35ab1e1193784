// Pictures of the medio-lateral analysis on two dynamic measurements and on a walk, of
// the left and right dynamic curves, and of the landmark measurement with its 17 landmarks.
#include <gtest/gtest.h>

#include <string>

#include "footprint/tfm_ana_lateral.h"
#include "footprint/tfm_graph_dyn_lr.h"
#include "footprint/tfm_vevov.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "posture/tests/started_library/chart_window_picture.h"
#include "posture/tests/started_library/graph_page_fixture.h"

namespace vard99::testing {
namespace {

// Puts four side windows of the footprint analysis on screen and saves a picture of each. A test
// first loads measurements through the inherited fixture, then builds its window on the shared
// model and hands it to Save, which fixes the size and shows the window before the picture is
// taken. The tests on dynamic curves select slot 1 or move to its middle beforehand, and each
// window is closed with reject.
class SideWindowScreenshots : public GraphPageTest {
 protected:
  static void Save(QWidget& window, const std::string& name) {
    window.resize(1280, 900);
    window.show();
    SaveChartWindowPicture(window, name, 3);
  }
};

TEST_P(SideWindowScreenshots, MedioLateralAnalysisOfTwoDynamics) {
  LoadTwoMeasures(10, 20);
  model().CurrentSlot = 1;
  TfmAnaLateral w(config_, model(), {graph_->MeasureKeys, 2});
  w.SetShownImage(model().Slot(1).ImageCount / 2);
  Save(w, "analyse_medio_laterale_deux_dynamiques");
  w.reject();
}

TEST_P(SideWindowScreenshots, MedioLateralAnalysisOfAWalk) {
  LoadWalk();
  // A skip or fatal failure inside LoadWalk returns only from that helper, so the test has to
  // leave by itself before it reads slot 1.
  if (IsSkipped() || HasFatalFailure()) return;
  model().CurrentSlot = 1;
  TfmAnaLateral w(config_, model(), {{model().Slot(1).AcqKey, 0}, 2});
  Save(w, "analyse_medio_laterale_marche");
  w.reject();
}

TEST_P(SideWindowScreenshots, LeftAndRightDynamicCurves) {
  LoadOneMeasure(20);
  TfmGraphDynLR w(config_, model(), {2, true});
  // Dividing by 2.0 keeps the half: 41 images put the cursor at 20.5.
  w.CursorAt(model().Slot(1).ImageCount / 2.0);
  Save(w, "courbes_dynamiques_gauche_droite");
  w.reject();
}

TEST_P(SideWindowScreenshots, SeventeenLandmarksOnTheLeftFoot) {
  LoadOneMeasure();
  // The three keys joined by underscores name the landmark file, so keys 3, 5 and 8 give
  // 3_5_8.ini.
  const std::string keys = std::to_string(data().tPat.value("PK_PAT").asInt()) + "_" +
                           std::to_string(data().tExa.value("PK_EXA").asInt()) + "_" +
                           std::to_string(data().tMes.value("PK_MES").asInt());
  std::filesystem::create_directories(platform::homeFolder() / "data" / "vevov");
  platform::IniFile file(platform::homeFolder() / "data" / "vevov" / (keys + ".ini"));
  const int points[17][2] = {{230, 300}, {250, 520}, {360, 210}, {370, 500}, {260, 200},
                             {290, 320}, {300, 420}, {320, 540}, {350, 120}, {320, 90},
                             {240, 360}, {310, 330}, {250, 400}, {320, 380}, {260, 450},
                             {340, 420}, {350, 440}};
  // Point i goes into the entries xi and yi: point 1 becomes x1=250 and y1=520. The file is filled
  // before the window is built, and PointCount must then find all 17.
  for (int i = 0; i < 17; ++i) {
    ASSERT_TRUE(file.writeInteger("Result left", "x" + std::to_string(i), points[i][0]));
    ASSERT_TRUE(file.writeInteger("Result left", "y" + std::to_string(i), points[i][1]));
  }
  TfmVevov w(config_, &data());
  w.setMeasures(&model());
  w.resize(1280, 700);
  w.tmStartTimer();
  ASSERT_EQ(w.PointCount(), 17);
  Save(w, "reperes_17_points");
  w.reject();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SideWindowScreenshots,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing
