// The graph page on the started library: the measure buttons, the dynamic curves and the
// reference force, the speeds, the abscissa and pen settings, the colours for paper and
// screen, and the redraw after a colour change in the settings window; both engines.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFrame>
#include <QLineSeries>
#include <QSpinBox>
#include <filesystem>

#include "footprint/tfm_ana_lateral.h"
#include "measurements/force_percentage.h"
#include "platform/canvas.h"
#include "platform/tests/qt_test_app.h"
#include "posture/tests/started_library/graph_page_fixture.h"
#include "posture/tests/started_library/modal_window_probe.h"
#include "settings/tfm_options.h"
#include "shell/library_switches.h"
#include "shell/long_lived.h"

namespace vard99::testing {
namespace {

using GraphPage = GraphPageTest;

// The largest whole-foot force of a measurement, from its results, as the formula reads.
float LargestForceByHand(int32_t key, int pressureUnit) {
  // Each half-image gives surface times a tenth of the mean pressure, and units other than 1 add
  // the factor 0.09807. With Surface 50 and PMoy 20, unit 1 gives 50 * 2 = 100 and unit 2 gives
  // 9.807.
  float largest = 0;
  // Images count from 1 and the last one is included. Both halves of an image are tried
  // separately, so the largest force is that of one foot and not of the two added.
  for (int i = 1; i <= VDNbImg(key); ++i)
    for (uint8_t half : {1, 2}) {
      TDoraResult r;
      VDResult(key, static_cast<uint16_t>(i), half, &r);
      const float force =
          pressureUnit == 1 ? r.Surface * (r.PMoy / 10) : r.Surface * (r.PMoy * 0.09807f / 10);
      largest = std::max(largest, force);
    }
  // Results that are all zero give 1, so the value can still serve as a divisor.
  return largest == 0 ? 1 : largest;
}

// isVisibleTo asks whether a selector would show if graph_ itself did, so the test holds even when
// the page is not on screen.
TEST_P(GraphPage, AStaticMeasurementShowsNoSelectorAndEmptyCharts) {
  main();
  FakeSlot(1, 'S');
  graph_->rgGraphPostClick();
  for (const char* selector : {"rgGraph", "rgGraphPost", "rgGraphDyn", "rgTrack"})
    EXPECT_FALSE(graph_->control<QWidget>(selector)->isVisibleTo(graph_)) << selector;
  for (GraphChart* chart : {graph_->grX(), graph_->grY()})
    for (GraphCurve* curve : chart->ShownCurves())
      EXPECT_EQ(curve->Count(), 0) << curve->Name().toStdString();
}

TEST_P(GraphPage, TwoDynamicMeasuresGiveButtonsOneAndTwoWithTheHintsOfSlotsOneAndThree) {
  LoadTwoMeasures();
  // Set before ShowCurrentMeasure, which must then mark the button of the measure that owns slot
  // 4.
  model().CurrentSlot = 4;
  main().ShowCurrentMeasure();
  // Rebuilds the tooltip from the slot itself, so the comparison does not depend on fixed dates
  // and times.
  const auto hint = [this](int slot) {
    const TMesureSlot& s = model().Slot(slot);
    return QString::fromStdString(s.PatientName + " - " + s.ExamDate + " - " + s.MeasureTime);
  };
  // The names prove that the two slots were really filled with different patients. Without this,
  // two equal or empty hints would satisfy the tooltip checks below.
  EXPECT_TRUE(hint(1).startsWith("MARTIN"));
  EXPECT_TRUE(hint(3).startsWith("DURAND"));
  EXPECT_EQ(ctl<QWidget>("B_Graph_1")->toolTip(), hint(1));
  EXPECT_EQ(ctl<QWidget>("P_Graph_2")->toolTip(), hint(3));
  EXPECT_TRUE(ctl<QAbstractButton>("B_Graph_2")->isChecked()) << "slot 4 belongs to measure 2";
  for (const char* hidden : {"B_Graph_3", "B_Graph_4"})
    EXPECT_FALSE(ctl<QWidget>(hidden)->isVisibleTo(&main()));
  // MeasureKeys counts from 0 and holds one key per measure, while slots count from 1. Measure 1
  // is keyed by slot 1 and measure 2 by slot 3.
  EXPECT_EQ(graph_->MeasureKeys[0], model().Slot(1).AcqKey);
  EXPECT_EQ(graph_->MeasureKeys[1], model().Slot(3).AcqKey);
}

// Every measure is scaled to its own peak, so both reach 100 whatever their real forces. The
// reference left behind is that of measure 2, and it has to change with the pressure unit.
TEST_P(GraphPage, EachForceCurvePeaksAtOneHundredAndTheReferenceIsMeasureTwosLargestForce) {
  LoadTwoMeasures();
  for (int unit : {1, 2}) {
    SCOPED_TRACE(unit);
    // The unit is set before the page draws, because the expected reference is computed by hand
    // for the same unit.
    VDSetUnitPressure(unit);
    ShowDynamic(0);
    for (int m = 1; m <= 2; ++m) {
      ASSERT_GT(Upper(m).Count(), 1) << "measure " << m;
      // Either foot may hold the peak, so only the larger of the two curves is bound to reach 100.
      EXPECT_FLOAT_EQ(std::max(Largest(Upper(m)), Largest(Lower(m))), 100) << "measure " << m;
    }
    EXPECT_FLOAT_EQ(graph_->ReferenceForce(), LargestForceByHand(model().Slot(3).AcqKey, unit));
    EXPECT_FLOAT_EQ(CurrentReferenceForce(), graph_->ReferenceForce())
        << "the zone windows read the same";
    EXPECT_EQ(graph_->grX()->Title(), "Forces - Pied gauche");
    EXPECT_EQ(graph_->grY()->LeftTitle(), "%");
  }
  // Other quantities leave the reference as the last force curve set it.
  const float reference = graph_->ReferenceForce();
  // Item 1 draws a quantity other than force. The reference was read just before the click, so a
  // redraw that touched it would show here.
  ClickItem(graph_->control<QGroupBox>("rgGraphDyn"), 1);
  EXPECT_FLOAT_EQ(graph_->ReferenceForce(), reference);
}

// Image i sits at index i - 1 of the curve. The first two points are zeros at x = 0 and x = 1, and
// image 3 follows at index 2, so x = 2 does not occur. With a last image of 20 that makes 2 + 18 =
// 20 points.
TEST_P(GraphPage, SpeedsStartAtImageThreeAndEndAtEachMeasuresOwnLastImage) {
  LoadTwoMeasures(10, 20);
  ShowDynamic(4);
  int lastImages[2] = {};
  for (int m = 1; m <= 2; ++m) {
    SCOPED_TRACE(m);
    const int32_t key = graph_->MeasureKeys[static_cast<size_t>(m - 1)];
    float x = 0, y = 0;
    // VDGetLastValidImgDyn takes no measurement key, so this call, which does, has to come first.
    // The coordinates it returns are not used.
    VDGetCgCoord(key, 1, 1, &x, &y);
    const int last = VDGetLastValidImgDyn(1);
    lastImages[m - 1] = last;
    const GraphCurve& curve = Upper(m);
    ASSERT_EQ(curve.Count(), last) << "two leading zeros, then images 3 to the last";
    EXPECT_EQ(curve.Point(0), QPointF(0, 0));
    EXPECT_EQ(curve.Point(1), QPointF(1, 0));
    EXPECT_EQ(curve.Point(2).x(), 3);
    EXPECT_EQ(curve.Point(curve.Count() - 1).x(), last);
    // Each point from the lateral shift and the two points before it.
    const double contact = static_cast<double>(last) / VDGetFreq(key);
    // Starts at 3 because the formula needs two earlier points. They are taken from the drawn
    // curve and not from the expected values, so rounding differences do not add up along the
    // curve.
    for (int i = 3; i <= last; ++i) {
      float x1 = 0, x0 = 0;
      VDGetCgCoord(key, static_cast<uint16_t>(i), 1, &x1, &y);
      VDGetCgCoord(key, static_cast<uint16_t>(i - 1), 1, &x0, &y);
      // The shift between neighbouring images is divided by the whole contact time, then
      // multiplied by 20. A shift of 0.5 with a contact of 0.5 s gives 20.
      const double v = (x0 - x1) / contact * 20;
      // The previous point moves by the speed less the point before that, divided by 3.4. At image
      // 3 both earlier points are 0, so a speed of 20 gives 20 / 3.4 = 5.88. The sign of the shift
      // is dropped.
      const double expected = curve.Point(i - 2).y() + (std::abs(v) - curve.Point(i - 3).y()) / 3.4;
      EXPECT_NEAR(curve.Point(i - 1).y(), expected, 1e-4) << "image " << i;
    }
  }
  // Were the lengths equal, a curve that wrongly used the other measure's last image would pass
  // the checks above.
  EXPECT_NE(lastImages[0], lastImages[1]) << "the two recordings differ in length";
  EXPECT_EQ(graph_->grX()->AxisRange(GraphChart::Axis::Bottom).min, 0);
}

// At 100 images a second one image lasts 10 ms, so image 5 lies at 5 * 10 = 50 ms. It is the point
// at index 4, since the points start with image 1.
TEST_P(GraphPage, WithTimeAtOneHundredImagesASecondImageFiveLiesAtFiftyMilliseconds) {
  LoadOneMeasure(100);
  main().PC_PAGE()->setCurrentIndex(kPageGraphes);
  graph_->control<QAbstractButton>("rbTps")->click();
  ClickItem(graph_->control<QGroupBox>("rgGraphDyn"), 1);
  ASSERT_GT(Upper(1).Count(), 5);
  EXPECT_DOUBLE_EQ(Upper(1).Point(4).x(), 50);
  EXPECT_EQ(graph_->grX()->BottomTitle(), "Temps (ms)");
  EXPECT_EQ(graph_->control<QAbstractButton>("rbTps")->text(), "Temps (ms)");
  // No quantity is clicked again after this, so the new abscissa can only come from the radio
  // button's own redraw.
  graph_->control<QAbstractButton>("rbImg")->click();
  EXPECT_DOUBLE_EQ(Upper(1).Point(4).x(), 5) << "the choice redraws at once";
}

TEST_P(GraphPage, PrintColoursOnWhiteUntilThePageIsShownAgain) {
  LoadOneMeasure();
  const Settings& settings = LongLived<TfmOptions>()->Model().Values();
  // Printing is set before SetSeriesColours, which picks the paper or the screen palette by it.
  graph_->Printing = true;
  graph_->SetSeriesColours();
  EXPECT_TRUE(graph_->grX()->PaperLook());
  for (int n = 1; n <= 4; ++n) {
    // Curves count from 1 and the colour settings from 0, so curve n takes entry n - 1.
    EXPECT_EQ(Upper(n).Colour(), settings.siLigne[static_cast<size_t>(n - 1)]) << n;
    EXPECT_EQ(Lower(n).Colour(), Upper(n).Colour()) << n;
  }
  // The test does not reset Printing itself. Showing the page has to do it, or the screen would
  // keep the colours meant for paper.
  main().PC_PAGE()->setCurrentIndex(kPageGraphes);
  EXPECT_FALSE(graph_->Printing);
  EXPECT_FALSE(graph_->grY()->PaperLook());
  // The page draws the forces of measure 1 in its slot colour; the others keep theirs.
  EXPECT_EQ(Lower(1).Colour(), ctl<QWidget>("P_Graph_1")->palette().color(QPalette::Window));
  for (int n = 2; n <= 4; ++n)
    EXPECT_EQ(Lower(n).Colour(), settings.shLigne[static_cast<size_t>(n - 1)]) << n;
}

TEST_P(GraphPage, ANewSeriesColourInTheSettingsRedrawsTheCurveWhileThePageShows) {
  LoadOneMeasure();
  // The page must be showing with a drawn curve before the colour changes, since the redraw is
  // what is tested.
  ShowDynamic(1);
  ASSERT_GT(Upper(1).Count(), 0);
  QWidget* options = LongLived<TfmOptions>();
  ASSERT_NE(options, nullptr);
  // The answer is queued before the click because the colour is asked for while the click is
  // handled.
  responder_.answer(platform::Answer::Ok, "#123456");
  QTest::mouseClick(options->findChild<QFrame*>("shLigne1"), Qt::LeftButton);
  EXPECT_EQ(Upper(1).Colour(), QColor("#123456"));
  EXPECT_EQ(Lower(1).Colour(), QColor("#123456"));
  // A redraw that only cleared the series would still have the right colour, so the points are
  // checked too.
  EXPECT_GT(Upper(1).Count(), 0);
}

TEST_P(GraphPage, ThePenWidthStaysWithinOneAndTenAndOutlivesTheWindow) {
  // The file has to exist for the width to be kept: a window without a settings file does not
  // create one when it is destroyed.
  write(kMainSettingsFile, "[Graphes]\n");
  auto graph = std::make_unique<TfmGraph>(config_);
  auto* width = graph->control<QSpinBox>("sbWidth");
  // From 1 to 10 there are nine steps, so twelve reach the limit from any starting width and go on
  // pushing against it.
  for (int i = 0; i < 12; ++i) graph->sbWidthUpClick();
  EXPECT_EQ(graph->PenWidth, 10);
  EXPECT_EQ(graph->grX()->Curve(0)->Series()->pen().width(), 10);
  for (int i = 0; i < 12; ++i) graph->sbWidthDownClick();
  EXPECT_EQ(graph->PenWidth, 1);
  // The spin box's own arrows must lead to the same PenWidth and the same limit as the two click
  // methods.
  for (int i = 0; i < 12; ++i) width->stepUp();
  EXPECT_EQ(graph->PenWidth, 10);
  // The first window is destroyed before the second is built, so the width can reach the new one
  // only through the settings file.
  graph.reset();
  EXPECT_EQ(std::make_unique<TfmGraph>(config_)->PenWidth, 10);
}

TEST_P(GraphPage, TheAbscissaIsTimeWhenTheFileLacksItsKeyAndImagesWithoutAFile) {
  // A file without the key and no file at all give different defaults. The case without a file has
  // to stay last, because the check after the loop relies on no file being there when its window
  // closes.
  const struct {
    const char* what;
    const char* file;  // nullptr: no settings file
    const char* checked;
  } cases[] = {{"no Abscisses key", "[Graphes]\nPenWidth=3\n", "rbTps"},
               {"Abscisses 0", "[Graphes]\nAbscisses=0\n", "rbImg"},
               {"no file", nullptr, "rbImg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous case wrote, or its window left, so that each case starts from its
    // own file alone.
    std::filesystem::remove(home_ / kMainSettingsFile);
    if (c.file != nullptr) write(kMainSettingsFile, c.file);
    const TfmGraph graph(config_);
    EXPECT_TRUE(graph.control<QAbstractButton>(c.checked)->isChecked());
  }
  EXPECT_FALSE(std::filesystem::exists(home_ / kMainSettingsFile)) << "not created on destroy";
}

TEST_P(GraphPage, WalkwaySurfacesLieHalfwayAtEverySecondPointAndFullPageShowsBothFeet) {
  LoadWalk();
  // A skip or a fatal failure inside LoadWalk only leaves LoadWalk, so the test has to return by
  // itself.
  if (IsSkipped() || HasFatalFailure()) return;
  main().PC_PAGE()->setCurrentIndex(kPageGraphes);
  auto* track = graph_->control<QGroupBox>("rgTrack");
  EXPECT_TRUE(track->isVisible());
  EXPECT_EQ(TfmGraph::ItemIndex(track), 0) << "the first choice when none was made";
  EXPECT_EQ(graph_->grY()->LeftTitle(), "%");
  ClickItem(track, 1);
  for (GraphCurve* curve : {&Upper(1), &Lower(1)}) {
    SCOPED_TRACE(curve->Name().toStdString());
    ASSERT_GT(curve->Count(), 4);
    // Odd points must be the mean of their neighbours. The bound i + 1 < Count() leaves out a last
    // point that has no right neighbour.
    for (int i = 1; i + 1 < curve->Count(); i += 2)
      EXPECT_DOUBLE_EQ(curve->Point(i).y(), (curve->Point(i - 1).y() + curve->Point(i + 1).y()) / 2)
          << i;
  }
  EXPECT_TRUE(graph_->grX()->Title().startsWith("Surfaces - "));

  // Back to the forces before the layout changes. On the full page the lower curves move to the
  // first chart, and with two charts they must return to the second.
  ClickItem(track, 0);
  graph_->PopPleinePageClick(graph_->grX());
  EXPECT_EQ(graph_->ViewMode, 0);
  EXPECT_FALSE(graph_->grY()->isVisibleTo(graph_));
  EXPECT_EQ(Lower(1).Shown(), graph_->grX()) << "both feet on the full-page chart";
  EXPECT_EQ(Lower(2).Shown(), graph_->grX());
  graph_->Pop2GraphesClick();
  EXPECT_EQ(graph_->ViewMode, 2);
  EXPECT_EQ(Lower(1).Shown(), graph_->grY()) << "each chart its own curves again";
  EXPECT_EQ(graph_->grX()->ShownCurves().size(), 10u);
  EXPECT_TRUE(graph_->grY()->isVisibleTo(graph_));
}

TEST_P(GraphPage, ThePagesZoomButtonUndoesTheZoomAndTheLaunchersPutTheSwitchesBack) {
  LoadOneMeasure();
  ShowDynamic(1);
  // ZoomTo takes pixels, so the axis values are converted first. Pixel rows grow downwards, which
  // makes the point with the larger value, 800, the top left corner.
  graph_->grX()->ZoomTo(QRectF(graph_->grX()->PixelOf({2, 800}), graph_->grX()->PixelOf({6, 100})));
  ASSERT_TRUE(graph_->grX()->Zoomed());
  ctl<QAbstractButton>("B_Graph_Zoom")->click();
  EXPECT_FALSE(graph_->grX()->Zoomed());
  EXPECT_TRUE(ctl<QWidget>("B_Ana12Zone")->isEnabled()) << "the twelve-zone analysis";
  EXPECT_TRUE(ctl<QWidget>("B_Synthese")->isEnabled()) << "the walkway's step synthesis";
  // Each box is ticked once while the other is not, so a launcher that mixed up the two switches
  // would fail in both rounds.
  const struct { bool gaitLine, phases; } boxes[] = {{true, false}, {false, true}};
  for (const auto& b : boxes) {
    ctl<QAbstractButton>("cbGaitLineD")->setChecked(b.gaitLine);
    ctl<QAbstractButton>("cbPhase")->setChecked(b.phases);
    for (void (TfmGraph::*launch)() : {&TfmGraph::OpenAnalysis12Zones}) {
      // A value that is neither 0 nor 1, so the final check on this switch cannot pass by a
      // leftover.
      LibrarySwitches::Set(LibrarySwitch::CopTrace, 7);
      (graph_->*launch)();
      EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::Phases), b.phases ? 1 : 0);
    }
    {
      // The medio-lateral analysis draws the gait line while it is open.
      ModalProbe<TfmAnaLateral> probe(
          [](TfmAnaLateral&) { EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::CopTrace), 1); });
      // The probe is set up beforehand because its check has to run while the window is open.
      graph_->OpenLateralAnalysis();
      // Without this, a window that never opened would pass, as the check inside the probe would
      // not run.
      EXPECT_TRUE(probe.seen());
    }
    // The analysis itself needs 1, so the round with the gait line unticked is the one that proves
    // the switch is put back.
    EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::CopTrace), b.gaitLine ? 1 : 0);
  }
}

// In the first case index 1 becomes (0 + 4) / 2 = 2 and index 3 becomes (4 + 8) / 2 = 6, while the
// even points stay. In the second, index 3 is the last point and keeps 7.
TEST(GraphSmoothing, EverySecondPointLiesHalfwayBetweenItsNeighbours) {
  const struct {
    const char* what;
    std::vector<double> values, smoothed;
  } cases[] = {{"odd count", {0, 9, 4, 9, 8}, {0, 2, 4, 6, 8}},
               {"even count: the last point keeps its value", {0, 9, 4, 7}, {0, 2, 4, 7}},
               {"two points: nothing between", {1, 5}, {1, 5}},
               {"none", {}, {}}};
  // This test has no fixture to start Qt, and a chart is a widget, which needs the application
  // object first.
  platform::testing::qtApp();
  for (const auto& c : cases) {
    GraphChart chart;
    GraphCurve* curve = chart.AddCurve("Series1");
    for (std::size_t i = 0; i < c.values.size(); ++i)
      curve->Add(static_cast<double>(i), c.values[i]);
    TfmGraph::SmoothSeries(*curve);
    std::vector<double> got;
    for (const QPointF& p : curve->Points()) got.push_back(p.y());
    // Exact comparison works here because halves of small whole numbers have no rounding error in
    // a double.
    EXPECT_EQ(got, c.smoothed) << c.what;
  }
}

INSTANTIATE_PROGRAM_DB_TEST(GraphPage);

}  // namespace
}  // namespace vard99::testing
