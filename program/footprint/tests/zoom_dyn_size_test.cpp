// The zoom window of a step or a pass keeps the picture's proportions.
#include "footprint/zoom_dyn_size.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "footprint/tfm_zoom_dyn.h"
#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"

namespace vard99 {
namespace {

// The button bar's height is taken off before the proportions are applied and added again after. A
// long walkway shrinks to fit: 1024 / 3 = 341 high, or (241 - 41) x 3 = 600 wide. A step is square
// and takes its larger side: 741 - 41 = 700 wide.
TEST(ZoomDynSize, TheWindowKeepsThePicturesProportionsBelowWhichTheBarStays) {
  constexpr int kBar = 41;
  struct Case {
    const char* what;
    PlateFamilyCode family;
    int width, height;
    WindowSize kept;
  };
  const Case cases[] = {
      {"long walkway, too high: the height follows the width",
       PlateFamilyCode::Walkway,
       1024,
       641,
       {1024, 341 + kBar}},
      {"long walkway, too low: the width follows the height",
       PlateFamilyCode::Walkway,
       1024,
       241,
       {600, 241}},
      {"long walkway already at 3:1 stays", PlateFamilyCode::Walkway, 900, 300 + kBar, {900, 341}},
      {"short walkway keeps 2:1", PlateFamilyCode::ShortWalkway, 1024, 641, {1024, 512 + kBar}},
      {"a step, too high: the width follows", PlateFamilyCode::Single, 600, 741, {700, 741}},
      {"a step, too wide: the height follows", PlateFamilyCode::Standard, 800, 641, {800, 841}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeptZoomDynSize(c.family, c.width, c.height, kBar), c.kept) << c.what;
}

TEST(TfmZoomDyn, ALongWalkwayPassOpensWideAndStaysThreeTimesAsWideAsHigh) {
  // Qt needs its application object before the first widget is made.
  platform::testing::qtApp();
  Configuration config;
  config.PlateFamily = PlateFamilyCode::Walkway;
  QPointer<TfmZoomDyn> zoom = new TfmZoomDyn(config);  // frees itself when closed
  EXPECT_EQ(zoom->windowTitle(), "Zoom");
  zoom->Prepare(7, 0);
  EXPECT_EQ(zoom->width(), 1024);
  EXPECT_EQ(zoom->ItemKey(), 7);
  zoom->show();
  const int bar = zoom->control<QWidget>("pBoutons")->minimumHeight();
  EXPECT_FALSE(zoom->control<QWidget>("pBoutons")->isVisible()) << "closed by its own button";
  for (const QSize asked : {QSize(1024, 700), QSize(900, 200)}) {
    zoom->resize(asked);
    // Lets the pending resize events run, so the size read next is the corrected one. The first
    // size asked for is too high and the second too low, which covers both corrections.
    QApplication::processEvents();
    EXPECT_EQ(zoom->width() / 3, zoom->height() - bar) << asked.width() << "x" << asked.height();
  }
  zoom->close();
  QApplication::processEvents();
  // processEvents() alone can leave a deferred deletion in the queue, so it is delivered here by
  // name. The guarded pointer turns null once the window is gone.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(zoom.isNull());
}

}  // namespace
}  // namespace vard99
