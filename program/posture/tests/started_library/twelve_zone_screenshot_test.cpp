// Pictures of the twelve-zone page: "Séquentielle" on a two-feet dynamic with its
// markers, the table at the maximum image, and the modal frame "Analyse 12 zones".
#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "posture/tests/started_library/chart_window_picture.h"
#include "posture/tests/started_library/modal_window_probe.h"
#include "posture/tests/started_library/twelve_zone_fixture.h"

namespace vard99::testing {
namespace {

class TwelveZoneScreenshots : public TwelveZoneTest {
 protected:
  static void Save(QWidget* window, const std::string& name) { SaveChartWindowPicture(*window, name); }
};

TEST_P(TwelveZoneScreenshots, TheSequencePageWithItsMarkers) {
  LoadOneMeasure(20);
  main().PC_PAGE()->setTabVisible(kPageSequence, true);
  EnterSequence();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
  Save(&main(), "sequence_12_zones");
}

TEST_P(TwelveZoneScreenshots, TheTwelveZoneFrame) {
  LoadOneMeasure(20);
  ShowDynamic(0);
  ctl("B_LeftFoot")->setChecked(true);
  ModalProbe<TfrmAnal12Zone> probe([](TfrmAnal12Zone& frame) {
    frame.setWindowState(Qt::WindowNoState);
    frame.resize(1280, 950);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    Save(&frame, "analyse_12_zones");
  });
  ctl("B_Ana12Zone")->click();
  EXPECT_TRUE(probe.seen());
}

INSTANTIATE_TEST_SUITE_P(Sqlite, TwelveZoneScreenshots,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing
