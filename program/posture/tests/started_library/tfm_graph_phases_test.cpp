// The gait phases and reference curves of the dynamic curves, and the page's printing
// and picture files, on the started library with a two-feet recording of the simulated
// step; both engines.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/canvas.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "platform/text.h"
#include "posture/tests/started_library/graph_page_fixture.h"
#include "shell/event_guard.h"
#include "shell/graph_report_link.h"
#include "shell/long_lived.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;
using Axis = GraphChart::Axis;

// Tells the picture format from the first two bytes, whatever the extension says. The buffer
// starts at zero, so a missing or too short file gives "none".
std::string HeadOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[2] = {};
  in.read(head, 2);
  // The casts matter where char is signed: a raw 0xFF byte would then read as -1 and never equal
  // 0xFF.
  if (static_cast<uint8_t>(head[0]) == 0xFF && static_cast<uint8_t>(head[1]) == 0xD8) return "jpeg";
  if (head[0] == 'B' && head[1] == 'M') return "bmp";
  return "none";
}

// Drives the page through its own controls and mouse events, and checks results both in the labels
// and in the marks the library has stored.
class GraphPhases : public GraphPageTest {
 protected:
  void SetUp() override {
    GraphPageTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it has to be tested
    // here before graph_ is used.
    if (IsSkipped() || HasFatalFailure()) return;
    graph_->setData(&data());
    // Images on the horizontal axis, whatever the settings file says.
    graph_->control<QRadioButton>("rbImg")->setChecked(true);
  }
  void TearDown() override {
    // The link outlives a single test, and its callbacks may capture a test's locals by reference;
    // an empty link keeps a later test from calling them.
    SetGraphReportLink({});
    GraphPageTest::TearDown();
  }
  QString Label(const char* name) { return graph_->control<QLabel>(name)->text(); }
  // Reads the four marks of slot 1 back from the library, not from the page, so a test sees what
  // was really stored. Foot 1 is the left, 2 the right.
  std::array<int, 4> StoredMarks(int foot) {
    std::array<int, 4> m{};
    VDGetTimeDyn(model().Slot(1).AcqKey, static_cast<uint8_t>(foot), &m[0], &m[1], &m[2], &m[3]);
    return m;
  }
  // The user's press under the left curves at image `image`.
  void PressUnderLeftCurves(int image) {
    GraphChart* chart = graph_->grX();
    chart->Flush();
    const double bottom = chart->AxisRange(Axis::Left).min;
    // The lower end of the left axis gives the bottom edge of the curves; one pixel up keeps the
    // press just inside it.
    const QPoint at = chart->PixelOf({static_cast<double>(image), bottom}).toPoint() - QPoint(0, 1);
    QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, at);
  }
  // Adds the rows in the order given, which the tests expect as the order of the band's points,
  // then refreshes TRef so that the page can see them. A failed refresh ends only this helper, not
  // the calling test.
  void AddReferences(int type, std::initializer_list<std::pair<double, double>> rows) {
    for (const auto& [low, high] : rows)
      add("RefValue", {{"Type", int64_t{type}}, {"MinVal", low}, {"MaxVal", high}});
    ASSERT_TRUE(data().TRef.refresh().ok());
  }
};

TEST_P(GraphPhases, TwoClicksUnderTheLeftCurvesSetTheMarksAndThePhasesInMilliseconds) {
  LoadOneMeasure(100);
  ShowDynamic(0);
  const int32_t key = model().Slot(1).AcqKey;
  const int n = model().Slot(1).ImageCount;
  // Image 40 must exist and lie before the last image, or the third phase would have no length.
  ASSERT_GT(n, 40);
  // The later image is pressed first on purpose: the marks must still come out in ascending order,
  // 1, 25, 40, n.
  PressUnderLeftCurves(40);
  PressUnderLeftCurves(25);
  EXPECT_FALSE(graph_->grX()->Zoomed()) << "a press without a drag does not zoom";
  EXPECT_EQ(StoredMarks(1), (std::array<int, 4>{1, 25, 40, n}));
  EXPECT_LE(StoredMarks(2)[0], 0) << "the right foot keeps its marks, none set";
  const double d = VDGetDelaiImage(key);
  // A phase is the difference of two marks times the delay per image: 25 - 1 = 24 images, then 40
  // - 25 = 15, then n - 40. A T label uses the mark itself, so T2 is 25 images, not 24.
  const auto ms = [d](int images) { return QStringLiteral("%1 ms").arg(std::nearbyint(images * d)); };
  EXPECT_EQ(Label("Ph1_G"), ms(24));
  EXPECT_EQ(Label("Ph2_G"), ms(15));
  EXPECT_EQ(Label("Ph3_G"), ms(n - 40));
  EXPECT_EQ(Label("T2_G"), ms(25));
  EXPECT_EQ(Label("T1_D"), "");
  // A third press changes nothing until "G"; a press at image 1 nothing either.
  PressUnderLeftCurves(30);
  EXPECT_EQ(StoredMarks(1), (std::array<int, 4>{1, 25, 40, n}));
  graph_->control<QAbstractButton>("B_RAZ_G")->click();
  // Reset marks are stored as -1, and the labels turn blank instead of showing a negative time.
  EXPECT_EQ(StoredMarks(1), (std::array<int, 4>{-1, -1, -1, -1}));
  for (const char* name : {"T1_G", "T2_G", "T3_G", "T4_G", "Ph1_G", "Ph2_G", "Ph3_G"})
    EXPECT_EQ(Label(name), "") << name;
  graph_->SetPhaseFromMouse(1, 1);
  EXPECT_EQ(StoredMarks(1)[0], -1);
}

TEST_P(GraphPhases, PercentagesOfTheImageCountWithTheSystemsSeparator) {
  LoadOneMeasure();
  ShowDynamic(0);
  const int32_t key = model().Slot(1).AcqKey;
  const int n = model().Slot(1).ImageCount;
  // The marks go straight into the library; the click on cbPC afterwards makes the page show them,
  // now as percentages.
  VDSetTimeDyn(key, 2, 1, 1);
  VDSetTimeDyn(key, 2, 2, 25);
  graph_->control<QCheckBox>("cbPC")->click();
  // Expected texts go through formatNumber, so the test holds with a decimal comma as well as a
  // point. The phase takes 24 images, from mark 1 to mark 25.
  const QString expected =
      QString::fromStdString(platform::formatNumber("%3.1f", 25.0 / n * 100)) + " %";
  EXPECT_EQ(Label("T2_D"), expected);
  EXPECT_EQ(Label("Ph1_D"), QString::fromStdString(platform::formatNumber("%3.1f", 24.0 / n * 100)) + " %");
  // PhaseMarks counts from zero: [1][1] is the second mark of foot 2. It stays an image number
  // even while percentages are shown.
  EXPECT_EQ(graph_->PhaseMarks[1][1], 25);
}

TEST_P(GraphPhases, SpeedReferencesStartAtImageTwoAndTheLeftUpArrowRaisesTheLeftBand) {
  LoadOneMeasure();
  AddReferences(3, {{1, 4}, {2, 6}, {3, 8}});
  // A row of another type, which must not slip into the speed band; the surfaces use it further
  // down.
  AddReferences(0, {{10, 20}});
  graph_->control<QCheckBox>("cbRef")->setChecked(true);
  ShowDynamic(4);
  // Curve 8 holds the low limits and curve 9 the high ones. Row i lies at image i + 2, so the
  // third row's low limit 3 is the point (4, 3).
  GraphCurve* low = graph_->grX()->Curve(8);
  GraphCurve* high = graph_->grX()->Curve(9);
  ASSERT_EQ(high->Count(), 3);
  EXPECT_TRUE(high->Active());
  EXPECT_EQ(high->Point(0), QPointF(2, 4));
  EXPECT_EQ(low->Point(2), QPointF(4, 3));
  EXPECT_EQ(graph_->grY()->Curve(9)->Point(1), QPointF(3, 6));
  // Each click adds 0.05 to the factor rather than multiplying it: five clicks give 1.25, so the
  // first high limit goes from 4 to 5.
  for (int i = 0; i < 5; ++i) graph_->control<QAbstractButton>("btMoveUp")->click();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(graph_->grX()->Curve(9)->Point(i).y(), (4 + 2 * i) * 1.25, 1e-5) << i;
    EXPECT_NEAR(graph_->grX()->Curve(8)->Point(i).y(), (1 + i) * 1.25, 1e-5) << i;
    EXPECT_DOUBLE_EQ(graph_->grY()->Curve(9)->Point(i).y(), 4 + 2 * i) << "the right band stays";
  }
  // Unticked, the arrows do nothing and the band is hidden.
  graph_->control<QCheckBox>("cbRef")->click();
  EXPECT_FALSE(high->Active());
  graph_->control<QAbstractButton>("BitBtn4")->click();
  EXPECT_FLOAT_EQ(graph_->RefScale[1][1], 1.0f);
  // Surfaces read type 0 from image 1; an empty type gives no band.
  graph_->control<QCheckBox>("cbRef")->click();
  ShowDynamic(1);
  ASSERT_EQ(graph_->grX()->Curve(9)->Count(), 1);
  EXPECT_DOUBLE_EQ(graph_->grX()->Curve(9)->Point(0).x(), 1 * graph_->RefScale[0][0]);
  ShowDynamic(2);
  EXPECT_EQ(graph_->grX()->Curve(9)->Count(), 0);
}

// Printing while zoomed: the report's fill sees the zoomed range in print colours, and
// the page is back in screen colours afterwards.
TEST_P(GraphPhases, PrintingWhileZoomedFillsTheReportWithTheZoomedRangeInPrintColours) {
  LoadOneMeasure();
  ShowDynamic(1);
  GraphChart* chart = graph_->grX();
  // Pixel rows grow downwards, so the larger value 50 gives the top corner and 10 the bottom one.
  chart->ZoomTo(QRectF(chart->PixelOf({3, 50}), chart->PixelOf({8, 10})));
  ASSERT_TRUE(chart->Zoomed());
  const GraphChart::Range zoomed = chart->AxisRange(Axis::Bottom);
  const QColor screen = Upper(1).Colour();
  // The state is copied inside the prepare callback, because the page is back in its screen look
  // by the time PrintGraphs returns.
  struct Seen {
    bool printing = false, paper = false, zoomed = false;
    GraphChart::Range range;
    QColor colour;
    int points = 0;
  } seen;
  bool printed = false;
  GraphReportLink link;
  link.prepare = [&](QWidget*) {
    seen = {graph_->Printing, chart->PaperLook(), chart->Zoomed(), chart->AxisRange(Axis::Bottom),
            Upper(1).Colour(), Upper(1).Count()};
    // True lets the printing go on to printOrPreview, which the printed flag confirms.
    return true;
  };
  link.printOrPreview = [&](QWidget*) { printed = true; };
  SetGraphReportLink(link);
  graph_->PrintGraphs();
  EXPECT_TRUE(seen.printing);
  EXPECT_TRUE(seen.paper);
  EXPECT_TRUE(seen.zoomed);
  EXPECT_DOUBLE_EQ(seen.range.min, zoomed.min);
  EXPECT_DOUBLE_EQ(seen.range.max, zoomed.max);
  const QColor print = platform::colorFromRef(static_cast<uint32_t>(
      LongLived<TfmAnaKelmo>()->CouleurMesure(1, 1)));
  EXPECT_EQ(seen.colour, print);
  EXPECT_GT(seen.points, 1);
  EXPECT_TRUE(printed);
  EXPECT_FALSE(graph_->Printing);
  EXPECT_FALSE(chart->PaperLook());
  EXPECT_EQ(Upper(1).Colour(), screen);
  EXPECT_TRUE(chart->Zoomed());
  EXPECT_TRUE(ctl<QWidget>("B_Graph_Print")->isEnabled());
}

TEST_P(GraphPhases, SavedPicturesAreBitmapsOrJpegByTheExtensionAndNeverHalfWritten) {
  LoadOneMeasure();
  ShowDynamic(1);
  // A temporary file written under a relative name would land in home_, where the checks for
  // _system.bmp look.
  fs::current_path(home_);
  const fs::path folder = home_ / "pictures";
  fs::create_directories(folder);
  GraphChart* chart = graph_->grX();
  const struct {
    const char* name;
    // The case of the extension does not matter, and .png also gets JPEG data.
    const char* format;
  } cases[] = {{"G.BMP", "bmp"}, {"g.png", "jpeg"}, {"g.jpg", "jpeg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer is queued before the click, since the dialog asks for it during the call.
    responder_.answer(platform::Answer::Ok, (folder / c.name).string());
    graph_->PopSaveGraphClick(chart);
    EXPECT_EQ(HeadOf(folder / c.name), c.format);
  }
  EXPECT_FALSE(fs::exists(home_ / "_system.bmp"));
  // A cancelled dialog writes nothing.
  const auto count = [&folder] { return std::distance(fs::directory_iterator(folder), {}); };
  const auto before = count();
  responder_.answer(platform::Answer::Cancel);
  graph_->PopSaveGraphClick(chart);
  EXPECT_EQ(count(), before);
  // A place that cannot be written (a folder without write rights, or a file standing
  // where the folder should be, which even an administrator cannot write into): a
  // message, and no file at all.
  const fs::path locked = home_ / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Opening the probe succeeds for a user whom the rights do not bind, such as root; the locked
  // folder is then left out of the targets.
  const bool rightsHold = !std::ofstream(locked / "probe");
  // Write permission has to come back before the probe can be removed.
  fs::permissions(locked, fs::perms::owner_all);
  fs::remove(locked / "probe");
  std::ofstream(home_ / "notafolder") << "x";
  std::vector<fs::path> targets = {home_ / "notafolder" / "g.bmp", home_ / "notafolder" / "g.jpg"};
  if (rightsHold) targets.push_back(locked / "g.bmp");
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target.string());
    if (target.parent_path() == locked)
      fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    responder_.answer(platform::Answer::Ok, target.string());
    const size_t asked = responder_.asked().size();
    // The lambda returns true when the handler ends normally, so false shows that the save failed
    // with an error the guard caught.
    EXPECT_FALSE(RunHandlerGuarded([&] {
      graph_->PopSaveGraphClick(chart);
      return true;
    }));
    ASSERT_EQ(responder_.asked().size(), asked + 2) << "the dialog, then the message";
    EXPECT_NE(responder_.asked().back().text.find(target.filename().string()), std::string::npos);
    // Unlocked again after each target, so that the folder can be inspected and cleared away
    // later.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(target));
  }
  EXPECT_TRUE(fs::is_empty(locked));
  EXPECT_FALSE(fs::exists(home_ / "_system.bmp"));
}

TEST_P(GraphPhases, TheChartsPictureGoesToTheClipboardAndThePrintButtonWaitsForItsReport) {
  LoadOneMeasure();
  ShowDynamic(1);
  graph_->PopCopieGraphClick(graph_->grY());
  EXPECT_EQ(QApplication::clipboard()->image().size(), graph_->grY()->size());
  // isVisibleTo asks whether the button would show if the main window did, so the answer does not
  // depend on that window being open.
  EXPECT_FALSE(ctl<QWidget>("B_Graph_Print")->isVisibleTo(&main()))
      << "no graph report to print with";
}

INSTANTIATE_PROGRAM_DB_TEST(GraphPhases);

}  // namespace
}  // namespace vard99::testing
