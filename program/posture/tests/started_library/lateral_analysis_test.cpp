// The medio-lateral analysis opened from the graph page on the started library: the
// indices and difference curves of two dynamic measurements worked out by hand from the
// library's lateral and medial parts, the slots' display given back, walkway steps; both
// engines.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <set>

#include "footprint/lateral_index.h"
#include "footprint/tfm_ana_lateral.h"
#include "posture/tests/started_library/graph_page_fixture.h"
#include "posture/tests/started_library/modal_window_probe.h"
#include "shell/library_switches.h"
#include "shell/main_window_link.h"

namespace vard99::testing {
namespace {

using LateralAnalysis = GraphPageTest;

// The index of one foot as the window's rule reads it from the library.
QString IndexByHand(int32_t key, int image, uint8_t foot, int rows, int quantity) {
  TMedialResult lateral, medial;
  // An image past the end is brought back to the maximum image: with 20 images, a request for 26
  // reads 21.
  VDResultMedial(key, static_cast<uint16_t>(std::min(image, VDNbImg(key) + 1)), foot, 1,
                 static_cast<uint16_t>(rows), &lateral, &medial);
  // The text has three decimals, so it can be compared directly with what the window's fields
  // show.
  return QString::asprintf("%.03f", LateralIndex(quantity, lateral, medial, VDGetUnitPressure()));
}

// A drawn footprint has more colours than the background.
int DistinctColours(const QImage& image) {
  // Looks at every second pixel in both directions, so a detail one pixel wide can be missed; the
  // count serves as a lower bound only.
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

QString Text(TfmAnaLateral& w, const char* name) {
  return w.control<QLineEdit>(name)->text();
}

// The slots and the library's switches are shared with the graph page, so the window may change
// them while open but has to give them back on closing.
TEST_P(LateralAnalysis, TheButtonOpensItModalWithTheGaitLineOnAndGivesSlotsAndSwitchesBack) {
  LoadTwoMeasures(10, 20);
  main().PC_PAGE()->setCurrentIndex(kPageGraphes);
  // Both boxes are set opposite to what the window switches on opening, gait line off and phases
  // on, so the change and the return can each be seen.
  ctl<QAbstractButton>("cbGaitLineD")->setChecked(false);
  ctl<QAbstractButton>("cbPhase")->setChecked(true);
  // None of these is the Medial mode the window uses, and they differ between slots, so a slot
  // that was not restored would show in most mix-ups.
  const DisplayMode modes[] = {DisplayMode::Normal, DisplayMode::IsoPlain, DisplayMode::Percent,
                               DisplayMode::Normal};
  const uint8_t feet[] = {1, 2, 1, 2};
  for (int s = 1; s <= 4; ++s) {
    model().Slot(s).DisplayMode = modes[s - 1];
    model().Slot(s).Foot = feet[s - 1];
  }
  // Filled inside the modal window and checked after it closes, when the probe is known to have
  // run.
  int shown = 0;
  std::vector<DisplayMode> during;
  ModalProbe<TfmAnaLateral> probe([&](TfmAnaLateral& w) {
    EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::CopTrace), 1);
    EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::Phases), 0);
    EXPECT_EQ(TfmAnaLateral::Showing(), &w);
    shown = w.ShownImage();
    for (int s = 1; s <= 4; ++s) during.push_back(model().Slot(s).DisplayMode);
    // Opened from within the window, so that the check after closing can show it is hidden along
    // with it.
    w.control<QAbstractButton>("sbtIso")->click();
    EXPECT_TRUE(app_->Window("TF_Iso")->isVisible());
  });
  ctl<QAbstractButton>("B_AnaLat")->click();
  ASSERT_TRUE(probe.seen());
  // The longer of the two measures decides the opening image: with 20 and 40 images it is 41.
  EXPECT_EQ(shown, std::max(model().Slot(1).ImageCount, model().Slot(3).ImageCount) + 1);
  EXPECT_EQ(during, std::vector<DisplayMode>(4, DisplayMode::Medial))
      << "the lateral/medial colouring";
  for (int s = 1; s <= 4; ++s) {
    EXPECT_EQ(model().Slot(s).DisplayMode, modes[s - 1]) << "slot " << s;
    EXPECT_EQ(model().Slot(s).Foot, feet[s - 1]) << "slot " << s;
  }
  EXPECT_FALSE(app_->Window("TF_Iso")->isVisible());
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::CopTrace), 0) << "from the gait-line box";
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::Phases), 1) << "from the phase box";
  // The pointer to the open window must be cleared on closing, or later callers would reach a
  // window that is gone.
  EXPECT_EQ(TfmAnaLateral::Showing(), nullptr);
}

TEST_P(LateralAnalysis, EachQuantitysIndicesAreTheLibrarysLateralOverMedialAtTheShownImage) {
  LoadTwoMeasures(10, 20);
  TfmAnaLateral w(config_, model(), {graph_->MeasureKeys, 3});
  const int32_t k1 = graph_->MeasureKeys[0], k2 = graph_->MeasureKeys[1];
  // A slot with 0 plate rows counts as 1. Slots 1 and 3 are the first slots of the two measures.
  const int rows1 = std::max(1, model().Slot(1).PlateRows), rows2 = std::max(1, model().Slot(3).PlateRows);
  const int image = model().Slot(1).ImageCount / 2;
  w.SetShownImage(image);
  for (int q = 0; q < kLateralQuantities; ++q) {
    SCOPED_TRACE(q);
    w.SetQuantity(q);
    EXPECT_EQ(Text(w, "eL1"), IndexByHand(k1, image, 1, rows1, q));
    EXPECT_EQ(Text(w, "eR1"), IndexByHand(k1, image, 2, rows1, q));
    EXPECT_EQ(Text(w, "eL2"), IndexByHand(k2, image, 1, rows2, q));
    EXPECT_EQ(Text(w, "eR2"), IndexByHand(k2, image, 2, rows2, q));
  }
  // Beyond a measure's images: its maximum image.
  const int longer = std::max(model().Slot(1).ImageCount, model().Slot(3).ImageCount) + 1;
  // Beyond both measures, each one falls back to its own maximum image, not to a common one. The
  // quantity is still the last one the loop set, which is why the expected values use
  // kLatPeakPressures.
  w.SetShownImage(longer + 5);
  EXPECT_EQ(Text(w, "eL1"), IndexByHand(k1, model().Slot(1).ImageCount + 1, 1, rows1, kLatPeakPressures));
  EXPECT_EQ(Text(w, "eL2"), IndexByHand(k2, model().Slot(3).ImageCount + 1, 1, rows2, kLatPeakPressures));
}

TEST_P(LateralAnalysis, CurvesStartAtZeroFollowEveryImageAndShareOneRangeWithAUnitOfMargin) {
  LoadTwoMeasures(10, 20);
  TfmAnaLateral w(config_, model(), {graph_->MeasureKeys, 3});
  const int32_t k1 = graph_->MeasureKeys[0];
  const int rows = std::max(1, model().Slot(1).PlateRows);
  GraphCurve* surfaces = w.Curve(w.chLeft(), 1, kLatSurfaces);
  // The added 0 point makes a point's index equal to its image number: with 20 images there are 22
  // points, and Point(21) is the maximum image.
  ASSERT_EQ(surfaces->Count(), VDNbImg(k1) + 2) << "a 0 point, then every image and the maximum";
  EXPECT_EQ(surfaces->Point(0), QPointF(0, 0));
  // Samples the first image, one in the middle and the maximum image.
  for (int i : {1, VDNbImg(k1) / 2, VDNbImg(k1) + 1}) {
    TMedialResult l, m;
    VDResultMedial(k1, static_cast<uint16_t>(i), 1, 1, static_cast<uint16_t>(rows), &l, &m);
    // The curves hold lateral minus medial, unlike the fields, which show the index. The cast
    // makes the subtraction run in double, as the comparison needs nearly exact equality.
    EXPECT_DOUBLE_EQ(surfaces->Point(i).y(), static_cast<double>(l.Surface) - m.Surface) << i;
    EXPECT_EQ(surfaces->Point(i).x(), i);
  }
  w.SetQuantity(kLatSurfaces);
  EXPECT_TRUE(surfaces->Active());
  EXPECT_FALSE(w.Curve(w.chLeft(), 1, kLatForces)->Active());
  EXPECT_EQ(w.chLeft()->PenWidth(), 3);
  const auto left = w.chLeft()->Extent(GraphChart::Axis::Left);
  const auto right = w.chRight()->Extent(GraphChart::Axis::Left);
  // Both extents have to exist before they are dereferenced below.
  ASSERT_TRUE(left && right);
  for (GraphChart* chart : {w.chLeft(), w.chRight()}) {
    chart->Flush();
    // Both feet share one scale, so that they can be compared by eye: extents of -4 to 10 and -6
    // to 8 give -7 to 11 on both charts.
    EXPECT_DOUBLE_EQ(chart->AxisRange(GraphChart::Axis::Left).min, std::min(left->min, right->min) - 1);
    EXPECT_DOUBLE_EQ(chart->AxisRange(GraphChart::Axis::Left).max, std::max(left->max, right->max) + 1);
  }
  EXPECT_TRUE(w.chLeft()->Title().startsWith("Pied gauche - Index Surfaces (")) << w.chLeft()->Title().toStdString();
  EXPECT_TRUE(w.chRight()->Title().startsWith("Pied droit - Index Surfaces ("));
}

TEST_P(LateralAnalysis, WithOneMeasureItsSecondPanelsStayHiddenAndItsCurvesInactive) {
  LoadOneMeasure();
  TfmAnaLateral w(config_, model(), {graph_->MeasureKeys, 2});
  // The window is never shown here, so isVisible() would be false for every child; isVisibleTo()
  // tells whether a panel would appear if the window were shown.
  for (const char* panel : {"P_MesLeft_2", "P_MesRight_2", "lMes2"})
    EXPECT_FALSE(w.control<QWidget>(panel)->isVisibleTo(&w)) << panel;
  EXPECT_TRUE(w.control<QWidget>("P_MesLeft_1")->isVisibleTo(&w));
  for (int q = 0; q < kLateralQuantities; ++q) {
    w.SetQuantity(q);
    EXPECT_FALSE(w.Curve(w.chLeft(), 2, q)->Active());
    EXPECT_TRUE(w.Curve(w.chLeft(), 1, q)->Active());
  }
  EXPECT_TRUE(w.control<QLineEdit>("eL2")->text().isEmpty());
  EXPECT_FALSE(w.control<QWidget>("tb1")->isVisibleTo(&w)) << "no steps outside a walkway";
}

TEST_P(LateralAnalysis, DrawingsPaintTheirSlotsFootAndGiveTheSlotsImageBack) {
  LoadTwoMeasures(10, 20);
  model().Slot(1).CurrentImage = 3;
  model().CurrentSlot = 1;
  TfmAnaLateral w(config_, model(), {graph_->MeasureKeys, 2});
  w.resize(1200, 800);
  w.show();
  auto* box = w.control<platform::PaintBox>("PBRight2");
  // This box draws the second measure's right foot, which is slot 4, while slot 1 is current; the
  // checks below see that neither slot 1's image nor the current slot has moved.
  box->drawNow();
  EXPECT_GT(DistinctColours(box->image()), 2) << "a footprint was drawn";
  EXPECT_EQ(model().Slot(1).CurrentImage, 3);
  EXPECT_EQ(model().CurrentSlot, 1);
  EXPECT_EQ(model().Slot(4).Foot, 2);
  w.reject();
}

TEST_P(LateralAnalysis, AWalkwayStepButtonChoosesTheStepOfItsDrawingAndItsCurvesSkipTheFirstRecord) {
  LoadWalk();
  // A fatal failure in a helper returns only from that helper, so the test has to stop itself
  // here.
  if (IsSkipped() || HasFatalFailure()) return;
  const int32_t walk = model().Slot(1).AcqKey;
  model().CurrentSlot = 1;
  // The same recording is given as both measures.
  TfmAnaLateral w(config_, model(), {{walk, walk}, 2});
  for (const char* bar : {"tb1", "tb2"}) EXPECT_TRUE(w.control<QWidget>(bar)->isVisibleTo(&w)) << bar;
  // Measure 2's bars stay set up inside its panels, hidden with them here.
  for (const char* bar : {"tb3", "tb4"}) EXPECT_FALSE(w.control<QWidget>(bar)->isHidden()) << bar;
  // The first digit of a button's name is its drawing and the second its step: b21 sets drawing 2
  // to step 1 and leaves drawing 0 on its own step.
  EXPECT_TRUE(w.control<QToolButton>("b00")->isChecked());
  EXPECT_TRUE(w.control<QToolButton>("b11")->isChecked());
  auto* b21 = w.control<QToolButton>("b21");
  EXPECT_EQ(footprint::TagOf(b21), 65);
  b21->click();
  EXPECT_EQ(w.Step(2), 1);
  EXPECT_EQ(w.Step(0), 0);
  TDrResultList list;
  ASSERT_GE(VDResultDR(walk, -2, 1, &list), 0);
  std::vector<TDrResultRec> records;
  // The list can hold items of other types too; only the result records make points of the curve.
  for (const auto& item : list)
    if (const auto* r = std::get_if<TDrResultRec>(&item)) records.push_back(*r);
  GraphCurve* forces = w.Curve(w.chLeft(), 2, kLatForces);
  // With 8 records there are still 8 points: the first is replaced by (0,0), so the loop below
  // compares from index 1.
  ASSERT_EQ(forces->Count(), static_cast<int>(records.size())) << "a 0 point instead of the first record";
  EXPECT_EQ(forces->Point(0), QPointF(0, 0));
  for (size_t r = 1; r < records.size(); ++r)
    EXPECT_FLOAT_EQ(static_cast<float>(forces->Point(static_cast<int>(r)).y()), records[r].F5) << r;
  EXPECT_EQ(w.chLeft()->Title().left(6), "Index ") << "two measures: no foot named";
}

TEST_P(LateralAnalysis, DraggingOverAWalkRepaintsTheDrawingsAtMostEveryHundredMilliseconds) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  model().CurrentSlot = 1;
  TfmAnaLateral w(config_, model(), {{model().Slot(1).AcqKey, 0}, 2});
  w.resize(1200, 800);
  w.show();
  GraphChart* chart = w.chLeft();
  chart->Flush();
  auto* box = w.control<platform::PaintBox>("PBLeft1");
  // Turns an image number into the pixel the chart draws it at. All events but the release carry
  // the left button as held, as Qt reports a drag.
  const auto mouse = [chart](QEvent::Type type, double image) {
    const QPointF at = chart->PixelOf({image, 0});
    QMouseEvent event(type, at, chart->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
    QCoreApplication::sendEvent(chart->viewport(), &event);
  };
  mouse(QEvent::MouseButtonPress, 2);
  // The stamp changes when the box is drawn again, so comparing it shows a repaint without looking
  // at pixels.
  quint64 stamp = box->writeStamp();
  mouse(QEvent::MouseMove, 3);
  EXPECT_EQ(w.ShownImage(), 3);
  EXPECT_NE(box->writeStamp(), stamp) << "the first move repaints";
  stamp = box->writeStamp();
  // The test moves the clock itself, so the limit is checked without waiting. At 60 ms the cursor
  // moves on but the drawing doesn't; 40 ms more make the full 100 since the last repaint.
  clock_.advance(60);
  mouse(QEvent::MouseMove, 4);
  EXPECT_EQ(w.ShownImage(), 4);
  EXPECT_EQ(box->writeStamp(), stamp) << "60 ms later: not yet";
  clock_.advance(40);
  mouse(QEvent::MouseMove, 5);
  EXPECT_NE(box->writeStamp(), stamp) << "100 ms after the last repaint";
  mouse(QEvent::MouseButtonRelease, 5);
  // This move still carries the left button, so it is the earlier release, not the event's
  // buttons, that ends the drag.
  mouse(QEvent::MouseMove, 7);
  EXPECT_EQ(w.ShownImage(), 5) << "released: the cursor stays";
  w.reject();
}

INSTANTIATE_PROGRAM_DB_TEST(LateralAnalysis);

}  // namespace
}  // namespace vard99::testing
