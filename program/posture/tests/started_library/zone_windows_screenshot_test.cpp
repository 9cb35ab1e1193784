// Pictures of the zone analyses of a two-feet measurement: the seven zones with the right
// foot's midfoot handle dragged aside, and the two-zone analysis.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <string>

#include "footprint/tfm_dyn2_zones.h"
#include "footprint/tfrm_anal_zone.h"
#include "posture/tests/started_library/chart_window_picture.h"
#include "posture/tests/started_library/graph_page_fixture.h"

namespace vard99::testing {
namespace {

class ZoneWindowScreenshots : public GraphPageTest {
 protected:
  static void Save(QWidget* window, const std::string& name) {
    SaveChartWindowPicture(*window, name);
  }
};

TEST_P(ZoneWindowScreenshots, SevenZonesWithADraggedHandle) {
  LoadOneMeasure(20);
  ShowDynamic(0);
  TfrmAnalZone window(config_, model(), 2, QStringLiteral("MARTIN Lea"), &main());
  window.setWindowState(Qt::WindowNoState);
  window.resize(1280, 950);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  platform::PaintBox* box = window.Box(2);
  const footprint::ZonePoint h2 = window.Layout(2).Handle(2);
  const QPoint from(h2.x, h2.y), to(h2.x + 30, h2.y + 20);
  QTest::mouseMove(box, from);
  // The pointer's move reaches the box from the X server whenever it comes: the handle is
  // picked up by a move of the box's own, before the press.
  QMouseEvent hover(QEvent::MouseMove, QPointF(from), box->mapToGlobal(QPointF(from)), Qt::NoButton,
                    Qt::NoButton, {});
  QCoreApplication::sendEvent(box, &hover);
  QTest::mousePress(box, Qt::LeftButton, {}, from);
  QMouseEvent drag(QEvent::MouseMove, QPointF(to), box->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, {});
  QCoreApplication::sendEvent(box, &drag);
  QTest::mouseRelease(box, Qt::LeftButton, {}, to);
  window.chForceLeftMouseDown(8);
  window.chForceLeftMouseUp();
  Save(&window, "analyse_7_zones");
}

TEST_P(ZoneWindowScreenshots, TwoZones) {
  LoadOneMeasure(20);
  ShowDynamic(0);
  QPointer<TfmDyn2Zones> window = new TfmDyn2Zones(config_, model(), 2, &main());
  window->setWindowTitle("Vard99 - MARTIN Lea");
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->control<QAbstractButton>("B_Img_Suiv")->click();
  window->control<QAbstractButton>("B_Img_Suiv")->click();
  Save(window, "analyse_2_zones");
  window->close();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ZoneWindowScreenshots,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing
