// The left and right dynamic curves opened from the graph page on the started library:
// the library's results per foot, the cursor in images and in milliseconds, and the slot's
// image given back after the drawings; both engines.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <set>
#include <utility>

#include "footprint/tfm_graph_dyn_lr.h"
#include "shell/value_format.h"
#include "posture/tests/started_library/graph_page_fixture.h"
#include "posture/tests/started_library/modal_window_probe.h"

namespace vard99::testing {
namespace {

using DynamicCurvesLR = GraphPageTest;

// Fields are compared as displayed text: the library's float goes through the same formatting
// helper, so a match depends on the chosen format and not on the raw digits.
QString Shown(const std::string& format, float value) {
  return QString::fromStdString(FormatValue(format, value));
}

// The checks need the open window, so they sit in the probe's lambda, which has to exist before
// the click that opens it. Checking seen() afterwards keeps the test from passing when the window
// never opened.
TEST_P(DynamicCurvesLR, TheSynthesisButtonOpensItOnTheMaximumImageWithItsValues) {
  LoadOneMeasure();
  main().PC_PAGE()->setCurrentIndex(kPageGraphes);
  const int32_t key = model().Slot(model().CurrentSlot).AcqKey;
  // The number one past the last recorded image stands for the maximum image: with 20 images it is
  // 21.
  const int maximum = model().Slot(model().CurrentSlot).ImageCount + 1;
  ModalProbe<TfmGraphDynLR> probe([&](TfmGraphDynLR& w) {
    EXPECT_EQ(w.CursorImage(), maximum);
    EXPECT_TRUE(w.windowTitle().startsWith(config_.ApplicationTitle + " - MARTIN"))
        << w.windowTitle().toStdString();
    // Half 1 is the left foot and 2 the right. The field names are built from the quantity and the
    // side's letter, as in SurfL and SurfR.
    for (uint8_t half : {1, 2}) {
      TDoraResult r;
      VDResult(key, static_cast<uint16_t>(maximum), half, &r);
      const char* side = half == 1 ? "L" : "R";
      const auto field = [&](const char* name) {
        return w.control<QLineEdit>((std::string(name) + side).c_str())->text();
      };
      EXPECT_EQ(field("Surf"), Shown(SurfaceFormat(), r.Surface));
      EXPECT_EQ(field("PMax"), Shown(PressureFormat(), r.PMax));
      EXPECT_EQ(field("PAvg"), Shown(PressureFormat(), r.PMoy));
    }
    // One curve per foot and quantity, a point per image.
    for (GraphChart* chart : {w.chSurf(), w.chAvg(), w.chMax()})
      for (int c = 0; c < 2; ++c) EXPECT_EQ(chart->Curve(c)->Count(), VDNbImg(key));
    TDoraResult third;
    // Images count from 1 and points from 0, so image 3 is Point(2); half 2, the right foot, is
    // Curve(1).
    VDResult(key, 3, 2, &third);
    EXPECT_FLOAT_EQ(static_cast<float>(w.chAvg()->Curve(1)->Point(2).y()), third.PMoy);
    EXPECT_FALSE(w.chSurf()->Curve(0)->Points().empty());
    // Both feet are drawn at the window's size as it opens, before any click.
    for (const char* name : {"pbDessin_L", "pbDessin_R"}) {
      const auto& box = std::as_const(*w.control<platform::PaintBox>(name));
      // The loops below run over the box's size but read pixels of its image, so the two sizes
      // must agree before any pixel is read. A failure here leaves only the lambda.
      ASSERT_EQ(box.image().size(), box.size()) << name;
      std::set<QRgb> colours;
      for (int y = 0; y < box.height(); y += 4)
        for (int x = 0; x < box.width(); x += 4) colours.insert(box.image().pixel(x, y));
      EXPECT_GT(colours.size(), 3u) << name << " shows a footprint";
    }
  });
  ctl<QAbstractButton>("B_Synthese")->click();
  EXPECT_TRUE(probe.seen());
}

TEST_P(DynamicCurvesLR, TheCursorFollowsImagesOrMillisecondsAndNeverGoesBelowImageOne) {
  LoadOneMeasure(100);
  TfmGraphDynLR images(config_, model(), {2, true});
  images.resize(1200, 800);
  images.show();
  GraphChart* chart = images.chMax();
  chart->Flush();
  const QRectF plot = chart->PlotArea();
  // Twenty pixels left of the plot lies before the first image, so the cursor has to be held at 1
  // instead of going to 0 or below.
  const QPoint left(static_cast<int>(plot.left()) - 20, static_cast<int>(plot.center().y()));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(left), chart->viewport()->mapToGlobal(QPointF(left)),
                    Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(chart->viewport(), &press);
  EXPECT_EQ(images.CursorImage(), 1) << "left of the plot";
  // Ends the first drag, so the press inside the plot starts a new one.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(left), chart->viewport()->mapToGlobal(QPointF(left)),
                      Qt::LeftButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(chart->viewport(), &release);
  // Inside the plot, as the user takes the cursor.
  const QPoint inside = chart->PixelOf({4, 0}).toPoint();
  QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, inside);
  QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(images.CursorImage(), 4);
  images.CursorAt(7.4);
  EXPECT_EQ(images.CursorImage(), 7);
  images.reject();

  // The second option picks the bottom axis: true counts images, false milliseconds.
  TfmGraphDynLR time(config_, model(), {2, false});
  EXPECT_EQ(time.chSurf()->BottomTitle(), "Temps (ms)");
  // At 100 images a second an image lasts 10 ms, so 250 ms is image 25. Point(4) below is the
  // fifth image, at 5 x 10 = 50 ms.
  time.CursorAt(250);
  EXPECT_EQ(time.CursorImage(), 25) << "at 100 images a second";
  EXPECT_DOUBLE_EQ(time.chSurf()->Curve(0)->Point(4).x(), 50);
}

TEST_P(DynamicCurvesLR, PaintingTheDrawingsGivesTheSlotItsImageAndFootBack) {
  LoadOneMeasure();
  TMesureSlot& slot = model().Slot(model().CurrentSlot);
  // Set by hand before the window exists, so finding 300 again after the drawing shows that the
  // slot was left as it was.
  slot.CurrentImage = 300;
  const uint8_t foot = slot.Foot;
  TfmGraphDynLR w(config_, model(), {2, true});
  w.resize(1200, 800);
  w.show();
  auto* left = w.control<platform::PaintBox>("pbDessin_L");
  auto* right = w.control<platform::PaintBox>("pbDessin_R");
  platform::PaintBox::drawNow({left, right});
  EXPECT_EQ(slot.CurrentImage, 300);
  EXPECT_EQ(slot.Foot, foot);
  // A QRgb of 0 is fully transparent black; an opaque pixel has 0xff in its alpha byte and passes
  // whatever its colour.
  EXPECT_NE(left->image().pixel(left->width() / 2, left->height() / 2), 0u);
  w.reject();
}

INSTANTIATE_PROGRAM_DB_TEST(DynamicCurvesLR);

}  // namespace
}  // namespace vard99::testing
