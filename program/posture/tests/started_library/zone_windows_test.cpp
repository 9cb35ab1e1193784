// The seven-zone and two-zone analyses opened from the graph page on a two-feet dynamic
// recording of the simulated step: the launch and its switches, the zones' curves against
// the library's records, the handles dragged with the mouse, the image cursor, the Excel
// export read back, and the two-zone split, animation and close; both engines.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <filesystem>

#include "exchange/outside_programs.h"
#include "footprint/tfm_dyn2_zones.h"
#include "footprint/tfrm_anal_zone.h"
#include "platform/workbook/tests/openpyxl_reader.h"
#include "platform/workbook/tests/package_parts.h"
#include "platform/workbook/workbook_files.h"
#include "posture/tests/started_library/graph_page_fixture.h"
#include "shell/library_switches.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
using footprint::ZonePoint;

// Builds a left-button event and hands it to the widget with sendEvent, which runs the handler
// before returning, so a test can check the result on the next line. The buttons state reports the
// left button as down for a press or a drag; `held` false makes a plain hover, and a release
// always reports no button down.
void ZoneMouse(QWidget* widget, QEvent::Type type, QPoint point, bool held = true) {
  QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::LeftButton,
                    held && type != QEvent::MouseButtonRelease ? Qt::LeftButton : Qt::NoButton, {});
  QCoreApplication::sendEvent(widget, &event);
}

// Fixture with one loaded measurement and a recording launcher in place of the real one. The
// helpers fix the window's geometry, so the tests can give handles and cells as plain numbers.
class ZoneWindows : public GraphPageTest {
 protected:
  void SetUp() override {
    GraphPageTest::SetUp();
    // A return from here leaves only this function. The body checks the base's skip or failure
    // itself, so that nothing is loaded on a library that did not start.
    if (IsSkipped() || HasFatalFailure()) return;
    // The lambda holds `this`, so it must not outlive the fixture. Returning true reports the
    // launch as done, and only the record in launches_ remains.
    SetLauncherForTests([this](const OutsideLaunch& launch) {
      launches_.push_back(launch);
      return true;
    });
    LoadOneMeasure(60);
  }
  void TearDown() override {
    // Cleared before the base is torn down, because the launcher refers to this object. GoogleTest
    // calls TearDown even when SetUp skipped, so this also runs when no launcher was set.
    SetLauncherForTests(nullptr);
    GraphPageTest::TearDown();
  }
  // The seven-zone window with foot boxes of 400 pixels, on a 40-row plate.
  std::unique_ptr<TfrmAnalZone> SevenZones() {
    // Set before the window is built. With boxes of 400 pixels, 40 rows make a cell of 400 / 40 =
    // 10 pixels, the grid on which the tests' coordinates are chosen.
    model().Slot(model().CurrentSlot).PlateRows = 40;
    auto window = std::make_unique<TfrmAnalZone>(config_, model(), 2, QStringLiteral("caption"));
    window->setData(&data());
    // The window state is put back to normal first, so that the size asked for next is the one the
    // window takes.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1400, 950);
    window->show();
    // The side follows from the height: (950 - 150) / 2 = 400. If this fails, the pixel positions
    // in the tests no longer fall on the handles.
    EXPECT_EQ(window->Box(2)->width(), 400);
    return window;
  }
  // The records of a rectangle of the current acquisition, as the library gives them.
  std::vector<TZoneResultRec> Records(uint8_t foot, uint16_t line, uint16_t column, uint16_t lines,
                                      uint16_t columns) {
    TDoraResult ignored;
    // The whole result is asked for first on the same key and its figures are dropped; only the
    // zone's records are returned. The key is that of slot 1, whatever the current slot.
    VDResult(model().Slot(1).AcqKey, 1, 1, &ignored);
    std::vector<TZoneResultRec> records;
    VDResultZone(model().Slot(1).AcqKey, foot, line, column, lines, columns, &records);
    return records;
  }
  // One entry per launch, in order, so index 1 is the document of the second export.
  std::vector<OutsideLaunch> launches_;
};

TEST_P(ZoneWindows, TheZoneButtonOpensTheEditionsAnalysisModalWithThePhasesOffMeanwhile) {
  const struct {
    uint8_t edition;
    const char* window;
  } cases[] = {{0, "TfrmAnalZone"}, {12, "TfmDyn2Zones"}};
  ShowDynamic(0);
  // The phases are switched on beforehand, so that the 0 read while the window is open and the 1
  // read after it are real changes.
  ctl<QAbstractButton>("cbPhase")->setChecked(true);
  for (const auto& c : cases) {
    config_.EditionCode = c.edition;
    QString opened;
    bool modal = false;
    std::optional<int32_t> phases;
    QObject scope;  // a look not yet run ends with the case
    // Queued before the click, because the click does not return while the modal window is open.
    // The window's own event loop runs this look, which notes the state and closes the window so
    // that the click can end. With no modal window it leaves `opened` empty and `phases` unset,
    // and the checks below fail.
    QTimer::singleShot(0, &scope, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (w == nullptr) return;
      opened = QString::fromLatin1(w->metaObject()->className());
      modal = w->isModal();
      phases = LibrarySwitches::Last(LibrarySwitch::Phases);
      w->close();
    });
    // Asserted because click() does nothing on a disabled button.
    ASSERT_TRUE(ctl<QAbstractButton>("B_AnaZone")->isEnabled());
    ctl<QAbstractButton>("B_AnaZone")->click();
    EXPECT_EQ(opened, QString("vard99::") + c.window);
    EXPECT_TRUE(modal);
    EXPECT_EQ(phases, 0) << "switch 27 off while open";
    EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::Phases), 1) << "back from the box after";
  }
}

TEST_P(ZoneWindows, EachZonesCurvesAreTheLibrarysRecordsOfItsCellsFromALeadingZero) {
  auto window = SevenZones();
  EXPECT_EQ(window->Layout(2).Handle(1), (ZonePoint{160, 140}));
  EXPECT_EQ(window->Layout(1).Handle(1), (ZonePoint{140, 140}));
  const std::vector<TZoneResultRec> zone1 = Records(2, 27, 9, 12, 12);
  // The last record is not an image of the curve, so more than two records leave at least two
  // images to compare.
  ASSERT_GT(zone1.size(), 2u);
  const GraphCurve& surface = *window->Chart(2, TfrmAnalZone::kSurface)->Curve(0);
  // The counts agree although the contents are shifted by one. With records r0, r1, r2 the curve
  // holds (0,0), r0, r1: the zero is added in front and the last record, that of the maximum
  // image, is left out.
  ASSERT_EQ(surface.Count(), static_cast<int>(zone1.size())) << "n images + the leading zero";
  EXPECT_EQ(surface.Point(0), QPointF(0, 0));
  for (size_t i = 0; i + 1 < zone1.size(); ++i) {
    EXPECT_FLOAT_EQ(surface.Point(static_cast<int>(i + 1)).y(), zone1[i].Surface)
        << "image " << i + 1;
    EXPECT_FLOAT_EQ(
        window->Chart(2, TfrmAnalZone::kMaxPressure)->Curve(0)->Point(static_cast<int>(i + 1)).y(),
        zone1[i].PMax);
  }
  // Sums the four quantities of one left zone, which only proves that they are not all zero; the
  // exact values are compared on the right foot.
  double total = 0;
  for (int q = 0; q < 4; ++q)
    for (const QPointF& p :
         window->Chart(1, static_cast<TfrmAnalZone::Quantity>(q))->Curve(0)->Points())
      total += p.y();
  EXPECT_GT(total, 0) << "the left foot has its figures too";
  EXPECT_EQ(window->Chart(1, TfrmAnalZone::kForce)->Curve(0)->Colour(), window->ZoneColour(2))
      << "left zone index 1 is shown as 2";
}

TEST_P(ZoneWindows, AHandleDraggedWithTheMouseMovesItsLinesAndSnapsToTheGridOnRelease) {
  auto window = SevenZones();
  platform::PaintBox* box = window->Box(2);
  // A copy of the points, since the curve itself changes during the drag.
  const std::vector<QPointF> before = window->Chart(2, TfrmAnalZone::kSurface)->Curve(2)->Points();
  // The hover comes before the press, as with a real pointer: the hand cursor shows that handle 2,
  // at (240,140), has been found.
  ZoneMouse(box, QEvent::MouseMove, {240, 140}, false);
  EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
  ZoneMouse(box, QEvent::MouseButtonPress, {240, 140});
  ZoneMouse(box, QEvent::MouseMove, {250, 150});
  // Handles share lines. Moving handle 2 by (10,10) takes handle 3 along in x, and handles 1 and 5
  // along in y.
  EXPECT_EQ(window->Layout(2).Handle(3).x, 250);
  EXPECT_EQ(window->Layout(2).Handle(1).y, 150);
  EXPECT_EQ(window->Layout(2).Handle(5).y, 150);
  EXPECT_NE(window->Chart(2, TfrmAnalZone::kSurface)->Curve(2)->Points(), before)
      << "zone 3 recomputed during the drag";
  // Taken with the handle at (250,150), exactly on the 10-pixel grid, so that it can be compared
  // with the curve after the release snaps to the same place.
  const std::vector<QPointF> forceWhileDragged =
      window->Chart(2, TfrmAnalZone::kForce)->Curve(2)->Points();
  ZoneMouse(box, QEvent::MouseMove, {253, 147});
  ZoneMouse(box, QEvent::MouseButtonRelease, {253, 147});
  // The release at (253,147) goes to the nearest multiples of 10: 25.3 cells become 25 and 14.7
  // become 15, giving (250,150).
  EXPECT_EQ(window->Layout(2).Handle(2), (ZonePoint{250, 150}));
  // The release works the measurement's reference out afresh: the force shares the drag
  // showed at this place, with the reference it kept, are the same.
  EXPECT_EQ(window->Chart(2, TfrmAnalZone::kForce)->Curve(2)->Points(), forceWhileDragged);
  // H1 pushed against the frame stops at its last accepted place.
  ZoneMouse(box, QEvent::MouseMove, {160, 150}, false);
  // Handle 1 is now at y 150, not 140, because the first drag moved the line it shares with handle
  // 2.
  ZoneMouse(box, QEvent::MouseButtonPress, {160, 150});
  ZoneMouse(box, QEvent::MouseMove, {90, 150});
  // The move to x 90 is accepted and the one to 84 refused, so the release at 84 leaves the handle
  // at 90.
  ZoneMouse(box, QEvent::MouseMove, {84, 150});
  ZoneMouse(box, QEvent::MouseButtonRelease, {84, 150});
  EXPECT_EQ(window->Layout(2).Handle(1), (ZonePoint{90, 150}));
  EXPECT_EQ(window->Layout(1).Handle(1), (ZonePoint{140, 140})) << "the other foot keeps its zones";
}

TEST_P(ZoneWindows, AResizeLaysTheWindowOutAgainWithEachFootsZonesInsideItsBox) {
  auto window = SevenZones();
  platform::PaintBox* box = window->Box(2);
  // A handle is moved away from its start first; otherwise the later check that a resize resets
  // the layout would pass without any reset.
  ZoneMouse(box, QEvent::MouseMove, {240, 140}, false);
  ZoneMouse(box, QEvent::MouseButtonPress, {240, 140});
  ZoneMouse(box, QEvent::MouseMove, {250, 150});
  ZoneMouse(box, QEvent::MouseButtonRelease, {250, 150});
  ASSERT_EQ(window->Layout(2).Handle(2), (ZonePoint{250, 150}));
  // A small screen's window, then a large one: (height - 150) / 2 each time.
  const struct {
    QSize window;
    int side;
  } cases[] = {{{1000, 650}, 250}, {{1280, 770}, 310}, {{1400, 950}, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    window->resize(c.window);
    // Lets the pending layout and resize events run before the sizes are read.
    QCoreApplication::processEvents();
    for (int foot : {1, 2}) {
      platform::PaintBox* b = window->Box(foot);
      EXPECT_EQ(b->size(), QSize(c.side, c.side));
      // The footprint drawn again at this size: the library's black fills the whole box.
      EXPECT_EQ(b->image().size(), QSize(c.side, c.side));
      EXPECT_EQ(b->image().pixelColor(c.side - 1, c.side - 1), QColor(Qt::black)) << "foot " << foot;
      const QRect inWindow(b->mapTo(window.get(), QPoint(0, 0)), b->size());
      EXPECT_TRUE(window->rect().contains(inWindow)) << "foot " << foot << " box inside the window";
      const footprint::ZoneLayout& l = window->Layout(foot);
      // Side 250 gives 19 * 250 / 20 = 237.5 and side 310 gives 294.5. These exact halves make the
      // rounding rule matter, so the expected value goes through the same RoundEven.
      EXPECT_EQ(l.Frame(2), (ZonePoint{8 * c.side / 10, footprint::RoundEven(19.0 * c.side / 20)}))
          << "the frame of this box";
      EXPECT_LT(l.Frame(2).y, c.side);
      footprint::ZoneLayout fresh;
      // A layout reset for the same side and foot gives the expected start positions, so no handle
      // coordinates need to be written out for each size.
      fresh.Reset(c.side, c.side, foot == 2);
      for (int n = 1; n <= footprint::kHandleCount; ++n)
        EXPECT_EQ(l.Handle(n), fresh.Handle(n)) << "handle " << n << " of foot " << foot << " back at its start";
      for (int q = TfrmAnalZone::kForce; q <= TfrmAnalZone::kMeanPressure; ++q) {
        const GraphChart* chart = window->Chart(foot, static_cast<TfrmAnalZone::Quantity>(q));
        const QRect at(chart->mapTo(window.get(), QPoint(0, 0)), chart->size());
        EXPECT_TRUE(window->rect().contains(at)) << "chart " << q << " of foot " << foot;
      }
    }
    // The curves follow the new cells.
    const float cell = static_cast<float>(c.side) / 40.0f;
    // The cells are asked of the layout this time, because the cell is no longer a whole number of
    // pixels at each size: 250 / 40 = 6.25 and 310 / 40 = 7.75.
    const footprint::ZoneCells z1 = window->Layout(2).Cells(1, cell);
    const std::vector<TZoneResultRec> zone1 =
        Records(2, z1.firstLine, z1.firstColumn, z1.lineCount, z1.columnCount);
    const GraphCurve& surface = *window->Chart(2, TfrmAnalZone::kSurface)->Curve(0);
    ASSERT_EQ(surface.Count(), static_cast<int>(zone1.size()));
    for (size_t i = 0; i + 1 < zone1.size(); ++i)
      EXPECT_FLOAT_EQ(surface.Point(static_cast<int>(i + 1)).y(), zone1[i].Surface) << "image " << i + 1;
  }
}

TEST_P(ZoneWindows, TheLeftForceChartsCursorShowsItsImageInBothBoxes) {
  auto window = SevenZones();
  // A reference, so the check at the end reads the slot's live value against the number saved on
  // the next line.
  const TMesureSlot& s = model().Slot(model().CurrentSlot);
  const int32_t image = s.CurrentImage;
  const QImage first = window->Box(1)->image().copy();
  // Chart positions are rounded to an image and kept at 1 or above: 12.6 gives 13, and -3 gives 1.
  // The cursor goes back to 12.6 before the release, so 13 must still be shown after the ignored
  // move to 30.
  window->chForceLeftMouseDown(12.6);
  EXPECT_EQ(window->ShownImage(), 13);
  window->chForceLeftMouseMove(-3);
  EXPECT_EQ(window->ShownImage(), 1) << "at least image 1";
  window->chForceLeftMouseMove(12.6);
  window->chForceLeftMouseUp();
  window->chForceLeftMouseMove(30);
  EXPECT_EQ(window->ShownImage(), 13) << "no tracking after the release";
  EXPECT_NE(window->Box(1)->image(), first) << "the box shows another image";
  EXPECT_EQ(s.CurrentImage, image) << "the slot's image given back";
  // The grey cursor line on a chart at image 13.
  GraphChart* chart = window->Chart(2, TfrmAnalZone::kMeanPressure);
  const QImage picture = chart->grab().toImage();
  const QRectF plot = chart->PlotArea();
  // Only the x of the point is used; the 0 given for y plays no part.
  const int x = static_cast<int>(std::lround(chart->PixelOf({13, 0}).x()));
  int grey = 0;
  for (int y = static_cast<int>(plot.top()) + 2; y < static_cast<int>(plot.bottom()) - 2; ++y)
    for (int dx = -1; dx <= 1; ++dx) {
      // One pixel on either side is also tried, to allow for rounding of the line's position. The
      // break counts a row once even if several of its pixels are grey.
      const QColor c = picture.pixelColor(x + dx, y);
      if (c.red() == c.green() && c.green() == c.blue() && c.red() > 100 && c.red() < 160) {
        ++grey;
        break;
      }
    }
  // Half the height is enough, since other drawing may cover parts of the line.
  EXPECT_GT(grey, plot.height() / 2);
}

TEST_P(ZoneWindows, TheExcelExportWritesBothFeetsZonesAndASecondExportAddsADefaultNamedSheet) {
  // Set before the window computes its figures; the heading checked below is expected in Kpa.
  VDSetUnitPressure(1);
  auto window = SevenZones();
  const fs::path file = home_ / "zones.xlsx";
  for (int pass = 0; pass < 2; ++pass) {
    // The file name is queued before the trigger because the export asks for it while running. The
    // check after it shows that the question was really asked. The second pass names a file that
    // already exists.
    responder_.answer(platform::Answer::Ok, file.string());
    window->control<QAction>("popExportExcel")->trigger();
    EXPECT_TRUE(responder_.allAnswersUsed());
  }
  ASSERT_EQ(launches_.size(), 2u);
  platform::workbook::Workbook book;
  ASSERT_TRUE(platform::workbook::readWorkbook(file, &book, nullptr));
  ASSERT_EQ(book.sheetCount(), 3);
  const std::string patient = model().Slot(1).PatientName;
  EXPECT_EQ(book.sheet(0).name(), patient);
  EXPECT_NE(book.sheet(2).name(), patient) << "the second sheet keeps its default name";
  const platform::workbook::Sheet& sheet = book.sheet(0);
  // cell() takes the row, then the column, counted from 1, so column 4 is D: the zone's number is
  // in row 1 and its surface in row 4.
  EXPECT_EQ(sheet.cell(2, 2).valueText(), "Pied Gauche");
  EXPECT_EQ(sheet.cell(6, 2).valueText(), "P Moy (Kpa)");
  // Left zone index 1 (shown 2) in column D: its surface at the maximum image.
  const std::vector<TZoneResultRec> left1 = Records(1, 27, 9, 12, 12);
  ASSERT_FALSE(left1.empty());
  char surface[32];
  // The width of 5 pads short numbers, so 8.5 becomes " 8.50" with a leading space, and the cell's
  // text must match that too.
  std::snprintf(surface, sizeof surface, "%5.2f", static_cast<double>(left1.back().Surface));
  EXPECT_EQ(sheet.cell(4, 4).valueText(), surface);
  EXPECT_EQ(sheet.cell(1, 4).valueText(), "2");
}

// The practice's own workbook chosen for the export gets the zones' sheet and keeps every
// part of its own.
TEST_P(ZoneWindows, TheExcelExportExtendsAPracticesWorkbookKeepingEveryPartOfIt) {
  using namespace platform::workbook::testing;
  auto window = SevenZones();
  const fs::path fresh = home_ / "zones.xlsx";
  const fs::path kept = home_ / "suivi.xlsx";
  // The export changes the file it is given, so it works on a copy of the practice's workbook. Its
  // parts and cells are read now, before the export, to compare with afterwards.
  fs::copy_file(practiceWorkbook(), kept);
  const auto parts = packageParts(kept);
  const QJsonObject was = readWithOpenpyxl(kept);
  // The order matters below: the new workbook is exported first, which makes launches_[1] the
  // launch of the kept one.
  for (const fs::path& file : {fresh, kept}) {
    responder_.answer(platform::Answer::Ok, file.string());
    window->control<QAction>("popExportExcel")->trigger();
    EXPECT_TRUE(responder_.allAnswersUsed());
  }
  ASSERT_EQ(launches_.size(), 2u);
  EXPECT_EQ(launches_[1].document.toLocalFile().toStdString(), kept.string());
  const PartChanges changes = partChanges(parts, packageParts(kept));
  // Only the parts that list the package's contents and sheets may change; the zones themselves
  // arrive as one new worksheet part.
  EXPECT_EQ(changes.changed, (std::vector<std::string>{"[Content_Types].xml", "xl/_rels/workbook.xml.rels",
                                                       "xl/workbook.xml"}));
  EXPECT_EQ(changes.added, std::vector<std::string>{"xl/worksheets/sheet4.xml"});
  const QString patient = QString::fromStdString(model().Slot(1).PatientName);
  const QJsonObject now = readWithOpenpyxl(kept);
  ASSERT_EQ(sheetNames(now), (QStringList{"Suivi", "Patient", "Tarifs", patient}));
  for (const char* name : {"Suivi", "Patient", "Tarifs"}) EXPECT_EQ(sheetOf(now, name), sheetOf(was, name));
  const QJsonObject zones = sheetOf(now, patient);
  EXPECT_FALSE(zones["cells"].toObject().isEmpty());
  EXPECT_EQ(zones, sheetOf(readWithOpenpyxl(fresh), patient)) << "the same cells as in a new workbook";
  for (const auto& asked : responder_.asked())
    EXPECT_EQ(asked.text.find("complété"), std::string::npos) << asked.text;
}

TEST_P(ZoneWindows, TheTwoZoneSplitAnimationAndCloseFollowTheSlot) {
  ShowDynamic(0);
  TMesureSlot& s = model().Slot(model().CurrentSlot);
  // The mode and image are set before the window opens, because the end of the test expects these
  // very values back once it has closed.
  s.DisplayMode = DisplayMode::Iso;
  s.CurrentImage = 3;
  // Allocated on the heap because the window deletes itself on closing; the QPointer then turns
  // null, which is how the test sees it.
  QPointer<TfmDyn2Zones> window = new TfmDyn2Zones(config_, model(), 2);
  window->show();
  EXPECT_EQ(s.DisplayMode, DisplayMode::Normal) << "normal mode while open";
  EXPECT_EQ(model().Slot(TMesures::Partner(model().CurrentSlot)).DisplayMode, DisplayMode::Normal);
  for (int foot : {1, 2})
    EXPECT_EQ(window->SplitRow(foot), window->PlateRows() / 2) << "a line at mid-height";
  TDoraResult ignored;
  VDResult(s.AcqKey, 1, 1, &ignored);
  EXPECT_EQ(window->PlateRows(), VDGetPlateMeasure() == 7 ? 48 : 40);
  ASSERT_GT(window->Forefoot(1)->Count(), 1);
  // Unlike the seven-zone curves, these have no leading zero, so point 0 already belongs to image
  // 1.
  EXPECT_EQ(window->Forefoot(1)->Point(0).x(), 1) << "point i is image i + 1";
  // The left line dragged to the top: every cell in the rear zone.
  platform::PaintBox* box = window->control<platform::PaintBox>("PBLeft");
  ZoneMouse(box, QEvent::MouseButtonPress, {10, window->LineY(1)});
  ZoneMouse(box, QEvent::MouseMove, {10, 0});
  ZoneMouse(box, QEvent::MouseButtonRelease, {10, 0});
  EXPECT_EQ(window->LineY(1), 0);
  EXPECT_EQ(window->SplitRow(1), 0);
  EXPECT_NE(window->SplitRow(2), 0) << "each foot keeps its own line";

  // The last position is one past the images, ImageCount + 1, the maximum image. It has no course
  // over time, so the force chart gives way to the figures until the first image is chosen again.
  window->control<QAbstractButton>("B_Last_Img")->click();
  EXPECT_EQ(s.CurrentImage, s.ImageCount + 1);
  EXPECT_FALSE(window->control<QWidget>("P_ForceL")->isVisibleTo(window));
  EXPECT_TRUE(window->control<QWidget>("edSurfL")->isVisibleTo(window));
  EXPECT_FALSE(window->control<QLineEdit>("edSurfL")->text().isEmpty());
  window->control<QAbstractButton>("B_Prem_Img")->click();
  EXPECT_TRUE(window->control<QWidget>("P_ForceL")->isVisibleTo(window));
  // The tick is called directly, without waiting for the timer. Twice the image count takes the
  // animation beyond the end of the recording, where the maximum image could otherwise appear.
  for (int tick = 0; tick < 2 * s.ImageCount; ++tick) {
    window->TimerTimer();
    EXPECT_LE(s.CurrentImage, s.ImageCount) << "the animation skips the maximum image";
    EXPECT_EQ(model().Slot(TMesures::Partner(model().CurrentSlot)).CurrentImage, s.CurrentImage);
  }
  // The interval is 1001 minus the position: 10 gives 991 and -10 gives 1011. Zero comes after -10
  // so that it is a change, as a slider signals only when its value changes.
  const std::pair<int, int> speeds[] = {{10, 991}, {-10, 1011}, {0, 1001}};
  for (const auto& [position, interval] : speeds) {
    window->control<QSlider>("tbSpeed")->setValue(position);
    EXPECT_EQ(window->Timer().interval(), interval) << position;
  }
  // The animation is left running, so the window is closed with an active timer.
  window->control<QAbstractButton>("B_Anime")->click();
  EXPECT_TRUE(window->Timer().isActive());
  window->close();
  // A deferred deletion waits for an event loop, and none is running here, so it is delivered by
  // hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull()) << "freed when closed";
  // `s` belongs to the model and outlives the window, so it can still be read here.
  EXPECT_EQ(s.DisplayMode, DisplayMode::Iso);
  EXPECT_EQ(s.CurrentImage, 3);
  EXPECT_EQ(model().Slot(TMesures::Partner(model().CurrentSlot)).CurrentImage, 3);
}

INSTANTIATE_PROGRAM_DB_TEST(ZoneWindows);

}  // namespace
}  // namespace vard99::testing
