// The twelve-zone page on the started library: entered and left with a two-feet dynamic
// and a static of the simulated plate, the table at the bar's image, a zone the library
// refuses, the markers moved with the mouse, the legend mirrored and a zone hidden from
// it, the modal frame opened from the graph page, and the feet turned, previewed, stored
// and put back; both engines.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "footprint/reference_force.h"
#include "measurements/force_percentage.h"
#include "posture/tests/started_library/modal_window_probe.h"
#include "posture/tests/started_library/twelve_zone_fixture.h"
#include "shell/graph_chart.h"
#include "shell/library_switches.h"

namespace vard99::testing {
namespace {

// The event is delivered before the function returns, so its effect can be checked on the next
// line. With held false, a move is a hover with no button down; a release never reports the button
// as held.
void Mouse(QWidget* widget, QEvent::Type type, QPoint point, bool held = true) {
  QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::LeftButton,
                    held && type != QEvent::MouseButtonRelease ? Qt::LeftButton : Qt::NoButton, {});
  QCoreApplication::sendEvent(widget, &event);
}

// Rounds as the table does: 12.6 becomes "13" and 0.3 becomes "0", which is not the same as an
// empty cell.
QString Whole(double value) {
  return QString::asprintf("%.0f", value);
}

// Checks every point of the page's force curves against the zone force (surface x mean
// pressure, the pressure in kPa over 10) in percent of `reference`: how many points that
// bear weight it compared.
int ForcesInPercentOf(TfmAnaSeq& page, float reference, const std::string& when) {
  // The curves carry the library's current pressure unit. In any unit but kPa the mean pressure is
  // multiplied by 0.09807 first, so that the same formula serves both.
  const double kiloPascal = VDGetUnitPressure() == kPressureKiloPascal ? 1.0 : 0.09807;
  int compared = 0;
  for (int zone = 1; zone <= 12; ++zone) {
    const GraphCurve* force = page.Chart(TfmAnaSeq::kForce)->Curve(zone - 1);
    const GraphCurve* surface = page.Chart(TfmAnaSeq::kSurface)->Curve(zone - 1);
    const GraphCurve* mean = page.Chart(TfmAnaSeq::kMeanPressure)->Curve(zone - 1);
    // The function returns a value, so ASSERT cannot be used here; the loop stops at the shorter
    // curve instead of reading past its end.
    EXPECT_EQ(force->Count(), surface->Count()) << when;
    for (int i = 0; i < std::min(force->Count(), surface->Count()); ++i) {
      const double zoneForce = surface->Point(i).y() * (mean->Point(i).y() * kiloPascal / 10);
      // With a surface of 20 and a mean of 50 kPa the zone force is 20 x 5 = 100; against a
      // reference of 400 the curve must show 25. The tolerance grows with the force, here 0.101.
      EXPECT_NEAR(force->Point(i).y(), zoneForce * 100 / reference, 1e-3 * (1 + zoneForce))
          << when << ", zone " << zone << ", image " << i + 1;
      // Points without weight are compared too but not counted: 0 equals 0 whatever the reference,
      // so callers ask for a count above 0 to know that the check meant something.
      compared += zoneForce > 0 ? 1 : 0;
    }
  }
  return compared;
}

using TwelveZonePage = TwelveZoneTest;

TEST_P(TwelveZonePage, TheDynamicEnteredShowsTheMaximumImageAndLeavingReleasesTheFootCopy) {
  LoadOneMeasure(20);
  EnterSequence();
  ASSERT_EQ(model().CurrentView, kPageSequence);
  ASSERT_TRUE(page_->IsActive());
  const TMesureSlot& s = model().Slot(model().CurrentSlot);
  // Copied before the foot is changed below, since the positions that follow are all counted from
  // it.
  const int n = s.ImageCount;
  // Positions 1 to n are the images; n + 1 is the maximum image, and the page opens there.
  EXPECT_EQ(Bar()->maximum(), n + 1);
  EXPECT_EQ(Bar()->value(), n + 1);
  EXPECT_FALSE(Bar()->isHidden());
  for (auto q :
       {TfmAnaSeq::kForce, TfmAnaSeq::kSurface, TfmAnaSeq::kMaxPressure, TfmAnaSeq::kMeanPressure})
    EXPECT_EQ(page_->Chart(q)->CurveCount(), 12) << "one series per zone";
  EXPECT_EQ(page_->Chart(TfmAnaSeq::kSurface)->Curve(0)->Point(0).x(), 1)
      << "point i is image i + 1";
  EXPECT_GT(FilledCells(), 0);
  for (int zone = 1; zone <= 12; ++zone) {
    // The array holds the forces at 1 to 12 and the surfaces at 13 to 24: zone 3 reads entries 3
    // and 15. At the maximum image the force column holds the force, although its heading says
    // percent.
    EXPECT_EQ(Cell(zone, 1), Whole(page_->ZoneGlobalValues[static_cast<size_t>(zone)]))
        << "the zone force itself, zone " << zone;
    EXPECT_EQ(Cell(zone, 2), Whole(page_->ZoneGlobalValues[static_cast<size_t>(12 + zone)]));
  }
  EXPECT_EQ(Cell(0, 1), "Force (%)");
  EXPECT_EQ(Cell(3, 0), "Zone 3");
  // With the right foot's slot the page shows one image further.
  model().Slot(model().CurrentSlot).Foot = 2;
  page_->Active(1);
  EXPECT_EQ(model().Slot(model().CurrentSlot).CurrentImage, n + 2);

  LeaveForAnalyse();
  ASSERT_FALSE(FootCalls().empty());
  // The last call in the log is the one made on leaving, which gives back the copy taken for the
  // whole foot.
  EXPECT_EQ(FootCalls().back(), "VDManageGlobalFoot(0)");
}

TEST_P(TwelveZonePage, AtAnImageTheTableShowsTheForcePercentageAndLeavesZerosEmpty) {
  LoadOneMeasure(20);
  EnterSequence();
  // The bar's maximum is the maximum image, so the highest single image is one below it: with a
  // maximum of 7 the test uses image 6.
  const int image = std::min(10, Bar()->maximum() - 1);
  Bar()->setValue(image);
  int compared = 0;
  for (int zone = 1; zone <= 12; ++zone) {
    const double force = page_->Chart(TfmAnaSeq::kForce)->Curve(zone - 1)->Point(image - 1).y();
    const double surface = page_->Chart(TfmAnaSeq::kSurface)->Curve(zone - 1)->Point(image - 1).y();
    // Only an exact 0 empties the cell. A force of 0.3 still shows "0", so the test compares the
    // value before rounding.
    EXPECT_EQ(Cell(zone, 1), force == 0 ? QString() : Whole(force)) << "zone " << zone;
    EXPECT_EQ(Cell(zone, 2), surface == 0 ? QString() : Whole(surface)) << "zone " << zone;
    compared += surface != 0 ? 1 : 0;
  }
  EXPECT_GT(compared, 0) << "some zone bears weight at image " << image;
}

// The force curve is the zone force (surface x mean pressure, the pressure in kPa over 10)
// in percent of the largest whole-foot force of the measurement shown, as the graph window
// computes it when it draws that measurement: whatever the graph window drew last (or
// nothing yet, its reference then 1) is not taken, which gave percentages of another
// measurement, or the force times 100.
TEST_P(TwelveZonePage, TheForceCurveIsTheZoneForceInPercentOfTheMeasurementsLargestForce) {
  LoadOneMeasure(20);
  // The reference is shared by the whole program, so it is kept here and put back at the end for
  // the tests that follow.
  const float before = CurrentReferenceForce();
  for (const float stale : {1.0f, 250.0f}) {
    // Set before the page is entered, because entering computes the curves. Leaving at the end of
    // each turn makes the next entry a real change of page that computes them again.
    SetCurrentReferenceForce(stale);
    EnterSequence();
    const float reference =
        footprint::MeasurementReferenceForce(model().Slot(model().CurrentSlot).AcqKey);
    // Above 1, or the stale value 1 could not be told from the right reference.
    ASSERT_GT(reference, 1.0f);
    EXPECT_GT(ForcesInPercentOf(*page_, reference, "stale reference " + std::to_string(stale)), 0);
    LeaveForAnalyse();
  }
  SetCurrentReferenceForce(before);
}

TEST_P(TwelveZonePage, AZoneTheLibraryRefusesKeepsAnEmptySeriesAndEmptiesTheTable) {
  LoadOneMeasure(20);
  // Refused before entry, so the very first computation meets the zone without results.
  RefusedZone() = 5;
  EnterSequence();
  for (auto q : {TfmAnaSeq::kForce, TfmAnaSeq::kSurface}) {
    GraphChart* chart = page_->Chart(q);
    ASSERT_EQ(chart->CurveCount(), 12) << "series z - 1 stays zone z";
    // Zone 5 is curve 4. Its series must stay, empty and inactive: if it were dropped, zone 6 and
    // those after it would slide down one place.
    EXPECT_EQ(chart->Curve(4)->Count(), 0);
    EXPECT_FALSE(chart->Curve(4)->Active());
    EXPECT_GT(chart->Curve(5)->Count(), 0) << "zone 6 in its place";
    EXPECT_EQ(chart->Curve(5)->Name(), "6");
  }
  // One zone without results empties the whole table, not only its own row.
  EXPECT_EQ(FilledCells(), 0);
  // The refusal must be lifted before the recomputation, and it would otherwise last beyond this
  // test.
  RefusedZone() = 0;
  page_->Recompute();
  EXPECT_GT(FilledCells(), 0) << "filled again once every zone has its results";
}

TEST_P(TwelveZonePage, AStaticHidesTheBarAndChartsAndTakesTheRotationAway) {
  LoadStatic();
  auto* rotation = page_->control<QCheckBox>("cbRotation");
  // The box is ticked and the panel shown before entry, so that there is something for the static
  // to take away.
  rotation->setChecked(true);
  page_->control<QWidget>("P_Rotate")->show();
  EnterSequence();
  ASSERT_TRUE(page_->IsActive());
  EXPECT_TRUE(Bar()->isHidden());
  for (auto q :
       {TfmAnaSeq::kForce, TfmAnaSeq::kSurface, TfmAnaSeq::kMaxPressure, TfmAnaSeq::kMeanPressure})
    EXPECT_TRUE(page_->Chart(q)->isHidden());
  EXPECT_TRUE(ctl<QWidget>("B_AnaTrace")->isHidden());
  EXPECT_FALSE(rotation->isChecked());
  EXPECT_FALSE(rotation->isEnabled());
  EXPECT_TRUE(page_->control<QWidget>("P_Rotate")->isHidden());
  LeaveForAnalyse();
  // Leaving a static puts the slot's foot back to 0 and ends with another library call than the
  // dynamic does.
  EXPECT_EQ(model().Slot(1).Foot, 0);
  ASSERT_FALSE(FootCalls().empty());
  EXPECT_EQ(FootCalls().back(), "VDRecupOneFoot(0)");
}

TEST_P(TwelveZonePage, ARowOrAnAxisEndMovedWithTheMouseRecomputesWhatDependsOnIt) {
  LoadOneMeasure(20);
  EnterSequence();
  // A reference to the page's own markers, so each later read gives the position after the last
  // move.
  TAxisSet& m = page_->Markers();
  auto* box = page_->control<platform::PaintBox>("pbProtoc");
  const footprint::TCellSize cell = page_->CellSize();
  // Returns copies of the points, so two calls can be compared even though the curves are refilled
  // in between.
  const auto surfaces = [this] {
    std::vector<std::vector<QPointF>> all;
    for (int z = 0; z < 12; ++z)
      all.push_back(page_->Chart(TfmAnaSeq::kSurface)->Curve(z)->Points());
    return all;
  };
  // Marker 4 taken by a click on its band, then carried three rows down.
  const TPixelRect band = m(4).hit;
  // A marker not yet drawn has no band to click on, and the drag would miss it.
  ASSERT_LT(band.left, band.right);
  const QPoint on((band.left + band.right) / 2, (band.top + band.bottom) / 2);
  const int row4 = m(4).y1;
  const int rays8 = m(8).x1;
  // The first click only selects the marker; the drag starts with a second press on the same spot.
  Mouse(box, QEvent::MouseButtonPress, on);
  Mouse(box, QEvent::MouseButtonRelease, on);
  EXPECT_TRUE(m(4).selected);
  // Taken once the marker is selected, so that a difference afterwards comes from the drag alone.
  const auto before = surfaces();
  const QPoint lower(on.x(), on.y() + static_cast<int>(3 * cell.height));
  Mouse(box, QEvent::MouseMove, on, false);
  Mouse(box, QEvent::MouseButtonPress, on);
  Mouse(box, QEvent::MouseMove, lower);
  Mouse(box, QEvent::MouseButtonRelease, lower);
  // The expected row goes through the page's own conversion from pixels to cells, so rounding in
  // the three-row step does not matter.
  EXPECT_EQ(m(4).y1, cell.CellAt(lower.x(), lower.y()).y) << "the row under the mouse";
  EXPECT_GT(m(4).y1, row4);
  const int y3 = m(3).y1, y4 = m(4).y1;
  EXPECT_EQ(m(6).y1, static_cast<int>(y4 + (y3 - y4) / 3.0)) << "lines 6 and 7 follow (mode 2)";
  EXPECT_EQ(m(7).y1, static_cast<int>(y4 + (y3 - y4) / 3.0 * 2));
  EXPECT_EQ(m(8).x1, rays8) << "the rays stay";
  EXPECT_NE(surfaces(), before) << "the zones follow";

  // Marker 1's first point taken by its handle and moved two columns aside.
  const TPixelRect handle = footprint::HandleSquare(m(1).x1, m(1).y1, cell.width, cell.height);
  const QPoint grip((handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2);
  const QPoint aside(grip.x() + static_cast<int>(2 * cell.width), grip.y());
  const int x1 = m(1).x1;
  const int row6 = m(6).y1;
  Mouse(box, QEvent::MouseButtonPress, grip);
  Mouse(box, QEvent::MouseMove, aside);
  Mouse(box, QEvent::MouseButtonRelease, aside);
  EXPECT_EQ(m(1).x1, cell.CellAt(aside.x(), aside.y()).x) << "the cell under the mouse";
  EXPECT_GT(m(1).x1, x1);
  const double u = m(1).x1, v = m(2).x1;
  // The rays stand at thirds between markers 2 and 1: from 8 to 20, ray 8 is at 8 + 8 = 16 and ray
  // 9 at 8 + 4 = 12. The cast cuts any fraction.
  EXPECT_EQ(m(8).x1, static_cast<int>(v + (u - v) / 3 * 2)) << "the rays follow (mode 1)";
  EXPECT_EQ(m(9).x1, static_cast<int>(v + (u - v) / 3));
  EXPECT_EQ(m(6).y1, row6) << "the rows stay";
  // The reference the moves kept is the one the measurement gives now.
  const float reference =
      footprint::MeasurementReferenceForce(model().Slot(model().CurrentSlot).AcqKey);
  EXPECT_GT(ForcesInPercentOf(*page_, reference, "after the moves"), 0);
}

// The reference kept between two moves of a marker is that of the measurement shown: a
// move on another measurement's slot takes that measurement's own.
TEST_P(TwelveZonePage, AMarkerMovedOnAnotherMeasurementTakesThatMeasurementsReference) {
  LoadTwoMeasures(10, 20);
  // The two measurements sit in slots 1 and 3, and the page works on the current slot, so it is
  // chosen before entry.
  model().CurrentSlot = 1;
  EnterSequence();
  const float first = footprint::MeasurementReferenceForce(model().Slot(1).AcqKey);
  const float second = footprint::MeasurementReferenceForce(model().Slot(3).AcqKey);
  // If the two were equal, a reference kept from the wrong measurement would go unnoticed.
  ASSERT_NE(first, second) << "two recordings whose references differ";
  EXPECT_GT(ForcesInPercentOf(*page_, first, "the first measurement"), 0);
  model().CurrentSlot = 3;
  // The slot changes without leaving the page and only a partial recomputation is asked for: 2 for
  // the rows, 1 for the rays. A reference kept without regard to its measurement would show here.
  page_->Recompute(2);
  EXPECT_GT(ForcesInPercentOf(*page_, second, "a row moved on the second"), 0);
  model().CurrentSlot = 1;
  page_->Recompute(1);
  EXPECT_GT(ForcesInPercentOf(*page_, first, "a ray moved back on the first"), 0);
}

TEST_P(TwelveZonePage, TheLegendMirrorsForTheRightFootAndHidesAZoneClickedInIt) {
  // The picture of a hidden zone is read from the pepites folder under the program folder, so the
  // test makes its own and points the setting there before the page is entered.
  std::filesystem::create_directories(home_ / "pepites");
  QImage marble(8, 8, QImage::Format_RGB32);
  marble.fill(Qt::gray);
  ASSERT_TRUE(marble.save(QString::fromStdString((home_ / "pepites" / "0.bmp").string()), "BMP"));
  config_.ProgramFolder = home_;
  LoadOneMeasure(20);
  EnterSequence();
  auto* legend = page_->control<platform::PaintBox>("pbChiffre");
  const int w = legend->width(), h = legend->height();
  // Reads the box's image at each call, so the same lambda serves after the legend is redrawn.
  const auto orangeAt = [legend](int x, int y) {
    return legend->image().pixelColor(x, y) == QColor(255, 149, 2);
  };
  ctl("B_SeqLeft")->click();
  ASSERT_TRUE(ctl("B_LeftFoot")->isChecked());
  // The legend is 3 columns by 4 rows. In a box of 120 by 160 this is the point (20, 144), a
  // little under the middle of the bottom left cell; for the right foot x becomes 80 + 20 = 100.
  EXPECT_TRUE(orangeAt(w / 6, 3 * h / 4 + h / 8 + 4)) << "zone 1 bottom left";
  ctl("B_SeqRight")->click();
  ASSERT_TRUE(ctl("B_RightFoot")->isChecked());
  EXPECT_TRUE(orangeAt(2 * w / 3 + w / 6, 3 * h / 4 + h / 8 + 4)) << "zone 1 bottom right";
  EXPECT_EQ(page_->control<QLabel>("Image1")->x(), 2 * w / 3);

  auto* image5 = page_->control<QLabel>("Image5");
  // A press is enough to hide the zone, and a second one shows it again, so the test sends no
  // release.
  Mouse(image5, QEvent::MouseButtonPress, {5, 5});
  EXPECT_FALSE(page_->ZoneShown(5));
  EXPECT_FALSE(image5->pixmap().isNull()) << "the hidden zone's picture";
  for (auto q :
       {TfmAnaSeq::kForce, TfmAnaSeq::kSurface, TfmAnaSeq::kMaxPressure, TfmAnaSeq::kMeanPressure})
    EXPECT_FALSE(page_->Chart(q)->Curve(4)->Active());
  Mouse(image5, QEvent::MouseButtonPress, {5, 5});
  EXPECT_TRUE(page_->ZoneShown(5));
  EXPECT_TRUE(image5->pixmap().isNull());
  EXPECT_TRUE(page_->Chart(TfmAnaSeq::kMeanPressure)->Curve(4)->Active());
}

TEST_P(TwelveZonePage, TheGraphPageLendsThePageToTheModalFrameAndTakesItBack) {
  LoadOneMeasure(20);
  ShowDynamic(0);
  // Ticked beforehand, so that switch 27 has a value of 1 to come back to once the frame is
  // closed.
  ctl("cbPhase")->setChecked(true);
  ctl("B_LeftFoot")->setChecked(true);
  auto* rotation = page_->control<QWidget>("cbRotation");
  ASSERT_FALSE(rotation->isHidden());
  // Stays empty if the probe never runs, and an empty optional is not equal to 0, so the check
  // after the close would fail as well.
  std::optional<int32_t> phases;
  // Set up before the click: the frame is modal, so the click does not return until it is closed,
  // and its open state can only be examined from in here.
  ModalProbe<TfrmAnal12Zone> probe([&](TfrmAnal12Zone& frame) {
    EXPECT_EQ(&frame, frame_);
    EXPECT_TRUE(frame.isModal());
    EXPECT_TRUE(frame.control<QAbstractButton>("B_LeftFoot")->isChecked());
    EXPECT_TRUE(frame.isAncestorOf(page_));
    EXPECT_TRUE(page_->isVisible());
    EXPECT_TRUE(rotation->isHidden());
    EXPECT_TRUE(page_->IsActive());
    EXPECT_GT(FilledCells(), 0);
    EXPECT_TRUE(frame.windowTitle().startsWith(config_.ApplicationTitle + " - "));
    // The frame made smaller, then larger again: the footprint is drawn again over the
    // whole box, at the size the markers take, not left at the smaller size with the
    // page's colour beside it.
    auto* box = page_->control<platform::PaintBox>("pbProtoc");
    // Both sizes are needed, and events are processed after each one so that the layout and the
    // drawing take place before the next.
    for (const QSize size : {QSize(600, 500), QSize(780, 780)}) {
      frame.resize(size);
      QCoreApplication::processEvents();
    }
    const QImage& picture = std::as_const(*box).image();
    ASSERT_EQ(picture.size(), box->size());
    EXPECT_EQ(picture.pixel(picture.width() - 2, picture.height() - 2), qRgb(0, 0, 0))
        << "the library's black background reaches the box's far corner";
    // Kept for later, because closing the frame sets the switch again.
    phases = LibrarySwitches::Last(LibrarySwitch::Phases);
    frame.control<QAbstractButton>("B_RightFoot")->click();
    EXPECT_TRUE(ctl("B_RightFoot")->isChecked()) << "the frame's foot reaches the main window";
    EXPECT_EQ(model().CurrentSlot, 2);
  });
  ASSERT_TRUE(ctl("B_Ana12Zone")->isEnabled());
  ctl("B_Ana12Zone")->click();
  EXPECT_TRUE(probe.seen());
  EXPECT_EQ(phases, 0) << "switch 27 off while open";
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::Phases), 1) << "back from the box after";
  // The page is one widget moved between two parents: it must be back on its sheet, visible, with
  // its rotation box shown again.
  EXPECT_EQ(page_->parentWidget(), main().Page(kPageSequence));
  EXPECT_FALSE(page_->isHidden());
  EXPECT_FALSE(rotation->isHidden());
  EXPECT_EQ(FootCalls().back(), "VDManageGlobalFoot(0)") << "the frame's close";
  // The main window's buttons press the frame's feet too.
  model().Slot(model().CurrentSlot).Foot = 1;
  main().UpdateButtons();
  EXPECT_TRUE(frame_->control<QAbstractButton>("B_LeftFoot")->isChecked());
}

TEST_P(TwelveZonePage, AutoMeasuresBothFeetsAnglesAndEndsOnTheRightFoot) {
  LoadOneMeasure(20);
  EnterSequence();
  page_->control<QCheckBox>("cbRotation")->click();
  EXPECT_FALSE(page_->control<QWidget>("P_Rotate")->isHidden());
  // The rotation works on the maximum image, so ticking the box must leave the bar at its end.
  EXPECT_EQ(Bar()->value(), Bar()->maximum());
  page_->control<QPushButton>("B_Rotate")->click();
  // Each angle is padded to three characters: 7 and -12 give "  7 ; -12".
  EXPECT_EQ(page_->control<QLabel>("Label1")->text(),
            QString::asprintf("%3d ; %3d", page_->LeftAngle(), page_->RightAngle()));
  EXPECT_TRUE(ctl("B_SeqRight")->isChecked());
  EXPECT_TRUE(ctl("B_RightFoot")->isChecked());
  // Both feet are measured but the field holds a single angle, that of the foot left selected.
  EXPECT_EQ(page_->control<QSpinBox>("upAngle")->value(), page_->RightAngle());
}

TEST_P(TwelveZonePage, ATypedAngleIsOnlyPreviewedAndCancellingStoresNothing) {
  LoadOneMeasure(20);
  EnterSequence();
  const int32_t key = model().Slot(model().CurrentSlot).AcqKey;
  const int64_t measures = count("Mesure");
  // The typed angle goes to the foot selected, so the left one is chosen before the checks on
  // LeftAngle.
  ctl("B_SeqLeft")->click();
  page_->control<QCheckBox>("cbRotation")->click();
  auto* angle = page_->control<QSpinBox>("upAngle");
  EXPECT_EQ(angle->minimum(), -360);
  EXPECT_EQ(angle->maximum(), 360);
  // Setting the value is enough to turn the foot on screen: the library is called with the angle,
  // and no row is written.
  angle->setValue(12);
  ASSERT_FALSE(FootCalls().empty());
  EXPECT_EQ(FootCalls().back(), "VDRotateFoot(" + std::to_string(key) + ",12,0,0)");
  EXPECT_EQ(page_->LeftAngle(), 12);
  page_->control<QPushButton>("B_Cancel_Rot")->click();
  // Cancelling turns the preview back by asking for angle 0, and does not just reset the fields.
  EXPECT_EQ(FootCalls().back(), "VDRotateFoot(" + std::to_string(key) + ",0,0,0)");
  EXPECT_EQ(page_->LeftAngle(), 0);
  EXPECT_EQ(angle->value(), 0);
  EXPECT_EQ(count("Mesure"), measures);
}

TEST_P(TwelveZonePage, OkStoresTheTurnedCopyAsANewMeasurementLoadedInTheSlot) {
  LoadOneMeasure(20);
  EnterSequence();
  const TMesureSlot& s = model().Slot(model().CurrentSlot);
  // The key and the time are copied because s refers to the slot itself, which holds the new
  // measurement after OK.
  const int32_t from = s.AcqKey;
  const std::string time = s.MeasureTime;
  const int64_t measures = count("Mesure");
  page_->control<QCheckBox>("cbRotation")->click();
  page_->control<QSpinBox>("upAngle")->setValue(8);
  page_->control<QPushButton>("B_Valid_Rot")->click();
  ASSERT_EQ(count("Mesure"), measures + 1);
  // The table stands on the row just added, so its fields can be read without a search.
  platform::db::Table& mes = data().tMes;
  const int64_t key = mes.value("FK_DAT").asInt64();
  EXPECT_GT(key, from);
  EXPECT_TRUE(mes.value("DIAGONALE").asBool());
  EXPECT_TRUE(mes.value("POST_SEQ").asBool());
  EXPECT_EQ(mes.value("NOTE").asString(), "Mesure retournée de " + time);
  EXPECT_EQ(mes.value("TYPE").asString(), "D");
  // The turned copy belongs to the same examination as its source, and it remains a dynamic.
  EXPECT_EQ(mes.value("FK_EXA").asInt64(), data().tExa.value("PK_EXA").asInt64());
  EXPECT_EQ(model().Slot(model().CurrentSlot).AcqKey, key) << "loaded in the current slot";
  EXPECT_EQ(page_->LeftAngle(), 0);
  EXPECT_EQ(page_->RightAngle(), 0);
  EXPECT_EQ(page_->control<QSpinBox>("upAngle")->value(), 0);

  // A copy the library cannot store adds no row; the angles still go back to 0.
  model().Slot(model().CurrentSlot).AcqKey = 999999;
  page_->control<QSpinBox>("upAngle")->setValue(5);
  page_->control<QPushButton>("B_Valid_Rot")->click();
  EXPECT_EQ(count("Mesure"), measures + 1);
  EXPECT_EQ(page_->LeftAngle() + page_->RightAngle(), 0);
  EXPECT_EQ(page_->control<QSpinBox>("upAngle")->value(), 0);
}

// Runs each of the tests above once per database engine.
INSTANTIATE_PROGRAM_DB_TEST(TwelveZonePage);

}  // namespace
}  // namespace vard99::testing
