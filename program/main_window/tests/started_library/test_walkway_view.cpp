// The walkway page on the started library, on both engines: walks of the simulated
// walkway recorded and loaded through the main window.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "main_window/tests/started_library/walkway_fixture.h"
#include "shell/library_switches.h"

namespace vard99::testing {
namespace {

using WalkwayPage = WalkwayTest;

// sendEvent delivers at once, so the widget's handlers have finished on return. Every event but a
// release reports the left button as held, plain moves included.
void Mouse(QWidget* widget, QEvent::Type type, QPoint point) {
  QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
  QCoreApplication::sendEvent(widget, &event);
}

// Lets the chart take its points and the timers run.
void Settle() {
  // One round is not enough when a handled event posts another or starts a timer; qWait also
  // processes events while it waits.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(20);
  }
}

TEST_P(WalkwayPage, AWalkLoadedThroughTheMainWindowShowsItsTrackStepsCurvesAndResults) {
  LoadWalk();
  // A failed assertion in LoadWalk returns only from LoadWalk itself, so a test that calls it has
  // to stop by its own check before it reads the slot.
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_GE(Steps(), 3);
  EXPECT_TRUE(walkway_->isVisible()) << "the walkway page on Analyse";
  EXPECT_EQ(model().AnalysisBox, walkway_->control<platform::PaintBox>("pbTrack"));
  const QImage track = walkway_->control<platform::PaintBox>("pbTrack")->image();
  ASSERT_FALSE(track.isNull());
  // The corner pixel stands for the background, and one pixel in four is sampled.
  int drawn = 0;
  for (int y = 0; y < track.height(); y += 2)
    for (int x = 0; x < track.width(); x += 2) drawn += track.pixel(x, y) != track.pixel(0, 0) ? 1 : 0;
  EXPECT_GT(drawn, 0) << "the track is drawn";
  EXPECT_FALSE(walkway_->control<QLineEdit>("edCadence")->text().isEmpty());
  EXPECT_FALSE(walkway_->control<QLineEdit>("edVitesse")->isVisible());
  // Buttons count from 0 but the table keeps column 0 for its titles: step 1 is sb0 and column 1.
  for (int step = 1; step <= 3; ++step) {
    EXPECT_TRUE(walkway_->control<QToolButton>(("sb" + std::to_string(step - 1)).c_str())->isEnabled());
    for (int row = 0; row < 3; ++row) EXPECT_GT(Cell(row, step).trimmed().toDouble(), 0) << row << " " << step;
  }
  EXPECT_EQ(Cell(0, 0), "Surface");
  EXPECT_EQ(walkway_->control<QToolButton>("sb0")->text(), "G") << "the left foot steps first";
  EXPECT_EQ(walkway_->control<QToolButton>("sb1")->text(), "D");
  ASSERT_EQ(chart().CurveCount(), 3);
  EXPECT_EQ(chart().Curve(0)->Name(), "Pied gauche");
  EXPECT_EQ(chart().Curve(0)->Colour(), QColor(Qt::red));
  EXPECT_EQ(chart().Curve(2)->Name(), "Somme");
  EXPECT_EQ(walkway_->CurvesKey(), model().Slot(1).AcqKey);
}

TEST_P(WalkwayPage, ATwoStepWalkLeavesTheThirdIndicatorOffAndItsColumnAtZero) {
  LoadWalk(kTwoSteps);
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_EQ(Steps(), 2);
  EXPECT_TRUE(walkway_->control<QToolButton>("sb1")->isEnabled());
  EXPECT_FALSE(walkway_->control<QToolButton>("sb2")->isEnabled());
  // The column of a missing step reads 0 and is not left blank, so the text itself is compared.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Cell(row, 3), "0") << row;
}

TEST_P(WalkwayPage, AWalkStartingOnTheRightFootDrawsTheRightFootFirstInGreen) {
  LoadWalk(kRightFirst);
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_GE(chart().CurveCount(), 2);
  // The curves of the feet come in the order of the steps, not in a fixed left and right order;
  // the name and the colour go with the foot.
  EXPECT_EQ(chart().Curve(0)->Name(), "Pied droit");
  EXPECT_EQ(chart().Curve(0)->Colour(), QColor(Qt::green));
  EXPECT_EQ(chart().Curve(1)->Name(), "Pied gauche");
  EXPECT_EQ(walkway_->control<QToolButton>("sb0")->text(), "D");
  EXPECT_EQ(walkway_->control<QToolButton>("sb2")->text(), "D");
}

TEST_P(WalkwayPage, TheSliderAndTheCurrentImageFollowEachOther) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  TMesureSlot& s = model().Slot(1);
  ASSERT_EQ(s.ImageCount, 200);
  // With 200 images one position covers two of them: 50 stands for 50 * 2 + 1 = 101, and 0 for
  // image 1, as images count from 1.
  slider("TrackBar1").setValue(50);
  EXPECT_EQ(s.CurrentImage, 101);
  slider("TrackBar1").setValue(0);
  EXPECT_EQ(s.CurrentImage, 1);
  // Navigation moves the slider without moving the image back.
  s.CurrentImage = 100;
  // The slider was left at 0, so the 50 read below comes from this click.
  ctl("B_Ana_Img_Suiv")->click();
  ASSERT_EQ(s.CurrentImage, 101);
  EXPECT_EQ(slider("TrackBar1").value(), 50);
  EXPECT_EQ(s.CurrentImage, 101);
}

TEST_P(WalkwayPage, TheCurvesStayWhenTheSameWalkIsShownAgainAndTheAxisLeavesRoomAbove) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  // The address is kept to compare after two more requests to show the same walk.
  const GraphCurve* first = chart().Curve(0);
  main().ShowCurrentMeasure();
  walkway_->GereInfosAnaTrack();
  EXPECT_EQ(chart().Curve(0), first) << "not rebuilt";
  // The axis follows the highest point of all the curves: a peak of 500 gives a maximum of 550.
  double largest = 0;
  for (int n = 0; n < chart().CurveCount(); ++n)
    for (const QPointF& p : chart().Curve(n)->Points()) largest = std::max(largest, p.y());
  chart().Flush();
  EXPECT_FALSE(chart().Automatic(GraphChart::Axis::Left));
  EXPECT_NEAR(chart().AxisRange(GraphChart::Axis::Left).max, 1.1 * largest, 1e-6);
  EXPECT_EQ(chart().AxisRange(GraphChart::Axis::Left).min, -10);
  // The sum is the two feet's, point by point.
  const GraphCurve* sum = chart().Curve(2);
  ASSERT_EQ(sum->Count(), std::max(chart().Curve(0)->Count(), chart().Curve(1)->Count()));
  // Point(10) needs at least eleven points in the curves of both feet.
  ASSERT_GT(std::min(chart().Curve(0)->Count(), chart().Curve(1)->Count()), 10);
  EXPECT_DOUBLE_EQ(sum->Point(10).y(), chart().Curve(0)->Point(10).y() + chart().Curve(1)->Point(10).y());
}

TEST_P(WalkwayPage, TheSpeedSliderSetsTheAnimationIntervalFromTheFrequency) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  // A frequency of 25 images a second makes 1000 / 25 = 40 ms at speed 0.
  model().Slot(1).Frequency = 25;
  QSlider& speed = slider("tbSpeed");
  // QSlider emits valueChanged only when the value differs; going through 1 makes sure that
  // setting 0 runs the handler.
  speed.setValue(1);
  speed.setValue(0);
  EXPECT_EQ(main().timerAnime()->interval(), 40);
  speed.setValue(10);
  EXPECT_EQ(main().timerAnime()->interval(), 1);
  EXPECT_NE(read(kAppLogName).find(" TfmAnaDrov.tbSpeedChange "), std::string::npos);
}

TEST_P(WalkwayPage, TheOverviewFrameMovesTheZoomOriginAndLeavesAfterTheZoomComesBack) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  auto* track = walkway_->control<platform::PaintBox>("pbTrack");
  auto* overview = walkway_->control<platform::PaintBox>("pbZoom");
  QSlider& zoom = slider("tbZoom");
  zoom.setValue(200);
  EXPECT_TRUE(walkway_->control<QWidget>("pZoom")->isVisible());
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::TrackZoom), 200);
  // These sizes make the track four times the overview in both directions, which the numbers below
  // rest on.
  track->resize(600, 200);
  overview->resize(150, 50);
  // The frame is dragged by 30, 10 from the corner.
  Mouse(overview, QEvent::MouseMove, {10, 10});
  EXPECT_EQ(overview->cursor().shape(), Qt::SizeAllCursor);
  Mouse(overview, QEvent::MouseButtonPress, {10, 10});
  Mouse(overview, QEvent::MouseMove, {40, 20});
  Mouse(overview, QEvent::MouseButtonRelease, {40, 20});
  EXPECT_EQ(walkway_->ZoomOrigin(), QPoint(30, 10));
  // The origin is one integer, x in the high 16 bits and y in the low ones: 30 * 4 * 2 = 240 and
  // 10 * 4 * 2 = 80, from the size ratio of 4 and the zoom of 200 %.
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::TrackZoomOrigin), 240 * 65536 + 80);
  // At 200 % half of the track shows each way, so the frame is half the overview: 75 by 25.
  EXPECT_EQ(walkway_->ZoomFrameRect(), QRect(30, 10, 75, 25));

  zoom.setValue(100);
  EXPECT_TRUE(walkway_->control<QWidget>("pZoom")->isVisible()) << "the overview stays a while";
  // The clock is advanced by hand: the overview is still there after 1400 ms and gone after 1600,
  // once Settle has let the timers look at the time.
  clock_.advance(1400);
  Settle();
  EXPECT_TRUE(walkway_->control<QWidget>("pZoom")->isVisible());
  clock_.advance(200);
  Settle();
  EXPECT_FALSE(walkway_->control<QWidget>("pZoom")->isVisible());
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::TrackZoomOrigin), 0);
  EXPECT_EQ(walkway_->ZoomLast(), -1);
}

TEST_P(WalkwayPage, TheMarkerOfTheCurrentImageIsDrawnOnlyOnTheImagesOfTheSum) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  TMesureSlot& s = model().Slot(1);
  const auto picture = [this, &s](int image) {
    s.CurrentImage = image;
    chart().viewport()->update();
    Settle();
    return chart().grab().toImage();
  };
  // Image 0 has no marker, so its picture is the reference for the others.
  const QImage none = picture(0);
  EXPECT_NE(picture(60), none) << "a marker inside the walk";
  ASSERT_EQ(chart().Curve(2)->Count(), s.ImageCount) << "one point per image";
  EXPECT_NE(picture(s.ImageCount), none) << "the last image has its point";
  EXPECT_EQ(picture(s.ImageCount + 1), none) << "the walk's maximum image has none";
}

// The paint events a widget receives, and the pixels they cover.
class PaintRecorder : public QObject {
 public:
  // Qt drops the filter when the recorder is destroyed, so one recorder for each step starts from
  // an empty region.
  explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    // False lets the widget go on and paint as usual.
    return false;
  }
};

TEST_P(WalkwayPage, AnImageStepRepaintsOnlyTheMarkerAndTheChartShowsWhatAWholePaintWould) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  TMesureSlot& s = model().Slot(1);
  QWidget* port = chart().viewport();
  s.CurrentImage = 1;
  port->update();
  Settle();
  // On the screen: what the window's backing store holds at the chart.
  const auto onScreen = [port] {
    const QPoint at = port->mapTo(port->window(), QPoint(0, 0));
    return port->screen()
        ->grabWindow(port->window()->winId(), at.x(), at.y(), port->width(), port->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  // The order matters, as each step must also erase the marker left by the one before: the maximum
  // image only erases, and 30 after it only draws.
  const struct {
    int image;
    const char* what;
  } steps[] = {{2, "the next image"},
               {60, "a jump"},
               {s.ImageCount, "the last image"},
               {s.ImageCount + 1, "the maximum image, without a marker"},
               {30, "back inside the walk"}};
  for (const auto& step : steps) {
    PaintRecorder recorder(port);
    s.CurrentImage = step.image;
    walkway_->NumImageChanged();
    Settle();
    EXPECT_FALSE(recorder.painted.isEmpty()) << step.what;
    // The old and the new place may be far apart, so each rectangle is measured by itself and not
    // their bounding box.
    for (const QRect& r : recorder.painted)
      EXPECT_LE(r.width() * r.height(), 30 * 30) << step.what << ": only the marker's places";
    // grab makes the whole widget paint, so it comes after the recorder has been checked.
    const QImage whole = port->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The plot, where the marker moves (the window's edge may cover the chart's border).
    const QRect plot = chart().mapFromScene(chart().PlotArea()).boundingRect();
    EXPECT_EQ(onScreen().copy(plot), whole.copy(plot)) << step.what;
  }
}

TEST_P(WalkwayPage, AFailingSummaryIsLoggedAndTheRestOfThePageStillShows) {
  // No walk is loaded here, so the page is selected by hand and the slot filled without a
  // recording that the library can summarise.
  main().PC_PAGE()->setCurrentIndex(kPageAnalyse);
  FakeSlot(1, 'T', 100, 200);
  model().CurrentSlot = 1;
  walkway_->GereInfosAnaTrack();
  EXPECT_NE(read(kAppLogName).find("  fct GereInfosAnaTrack call VDGetSummaryDRCalculation error"),
            std::string::npos)
      << read(kAppLogName);
  EXPECT_EQ(walkway_->CurvesKey(), -1);
  EXPECT_EQ(Cell(0, 1), "0");
}

TEST_P(WalkwayPage, TheTrackPassesItsMouseToTheMeasuringCursor) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  auto* track = walkway_->control<platform::PaintBox>("pbTrack");
  auto* cursor = walkway_->control<QLineEdit>("edValCurseur");
  // Cleared first, so that the text found below comes from this move.
  cursor->clear();
  Mouse(track, QEvent::MouseMove, {track->width() / 2, track->height() / 2});
  EXPECT_FALSE(cursor->text().isEmpty()) << "the pressure under the mouse";
}

// Parameterised tests run only once their suite is instantiated, here for the two database
// engines.
INSTANTIATE_PROGRAM_DB_TEST(WalkwayPage);

}  // namespace
}  // namespace vard99::testing
