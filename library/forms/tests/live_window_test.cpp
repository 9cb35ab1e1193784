// The "Centres de gravité" window: the trace of the centres of pressure, the warning
// rectangle drawn with the mouse, its warnings, and the loop on a simulated plate.
#include "forms/live_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "acquisition/acquisition.h"
#include "drawing/palette.h"
#include "forms/live_trace_box.h"
#include "forms/tests/live_plate_fixture.h"
#include "platform/canvas.h"
#include "settings/current_measure.h"

namespace vardbox::testing {
namespace {

constexpr uint32_t kLiveWindowClosed = 32541;

// Each test gets a window already shown on the simulated host. Results are mostly made by ResultAt
// and painted directly, so the drawing is tested without a plate; one test runs the real loop.
class LiveWindow : public LiveWindowTest {
 protected:
  void SetUp() override {
    // The base comes first: it creates the Qt application, without which no widget can be built.
    LiveWindowTest::SetUp();
    form_ = std::make_unique<TfmLive>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->PaintBox1->ensureSize();
  }
  void TearDown() override {
    // The window goes before the base closes the plate that the window reads.
    form_.reset();
    LiveWindowTest::TearDown();
  }

  // A result whose centre of pressure lands on pixel (px, py) of the paint box for a
  // plate of 40 x 40 sensors; `valid` as its flag.
  TResults ResultAt(int px, int py, bool valid = true) {
    // Turns the window's own mapping round, which puts a sensor's centre half a cell in. With a
    // box 400 pixels wide a cell is 10, so pixel 100 becomes (100 - 5) / 10 = 9.5, and 9.5 x 10 +
    // 5 leads back to 100.
    TResults r(acqui_, CurrentMeasureSettings());
    r.Computed = valid;
    const float cx = float(Box()->width()) / kPlateSide;
    const float cy = float(Box()->height()) / kPlateSide;
    r.Centre = {true, (px - cx / 2) / cx, (py - cy / 2) / cy};
    return r;
  }
  TLiveTraceBox* Box() const { return form_->PaintBox1; }
  QColor Pixel(int x, int y) const { return Box()->image().pixelColor(x, y); }
  // The names come in the fixed order up, right, down, left, so a test can compare the whole list.
  // isVisibleTo asks about the label within the form, whether or not the form itself is on screen.
  std::vector<std::string> WarningsShown() const {
    std::vector<std::string> shown;
    for (const QLabel* w : {form_->WarnU, form_->WarnR, form_->WarnD, form_->WarnL}) {
      if (w->isVisibleTo(form_.get())) shown.push_back(w->objectName().toStdString());
    }
    return shown;
  }
  // The first corner gives Left and Top and the second Right and Bottom, with no sorting, so the
  // direction of the drag matters.
  void DrawRectangle(QPoint from, QPoint to) {
    QTest::mousePress(Box(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Box(), to);
    QTest::mouseRelease(Box(), Qt::LeftButton, {}, to);
  }

  TAcqui acqui_;
  std::unique_ptr<TfmLive> form_;
};

TEST_F(LiveWindow, OpensWithLinesTickedOnTheBackgroundColour) {
  EXPECT_EQ(form_->windowTitle().toStdString(), "Centres de gravité");
  EXPECT_TRUE(form_->cbLines->isChecked());
  EXPECT_FALSE(form_->cbCG->isChecked());
  EXPECT_TRUE(WarningsShown().empty());
  EXPECT_EQ(Box()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(LiveWindow, APointTakesTheTraceColourAndLinesJoinThePoints) {
  const QColor trace = platform::colorFromRef(Palette.Color(kEntryGaitLine));
  const QColor background = platform::colorFromRef(Palette.Color(kEntryBackground));
  const TResults first = ResultAt(100, 100);
  form_->PaintPoint(&first, kPlateSide, kPlateSide);
  const TResults second = ResultAt(140, 100);
  form_->PaintPoint(&second, kPlateSide, kPlateSide);
  EXPECT_EQ(Pixel(100, 100), trace);
  EXPECT_EQ(Pixel(140, 100), trace);
  // This pixel lies halfway between the two points, where only a joining line can colour it.
  EXPECT_EQ(Pixel(120, 100), trace) << "joined by a line";
  form_->cbLines->setChecked(false);
  const TResults third = ResultAt(140, 160);
  form_->PaintPoint(&third, kPlateSide, kPlateSide);
  EXPECT_EQ(Pixel(140, 160), trace);
  // Halfway between (140, 100) and (140, 160): it keeps the background although both ends are
  // drawn.
  EXPECT_EQ(Pixel(140, 130), background) << "no line without Lignes";
}

TEST_F(LiveWindow, AResultThatIsNotValidDrawsNothing) {
  // A deep copy, so that painting on the box cannot change the picture it is compared with.
  const QImage before = Box()->image().copy();
  const TResults invalid = ResultAt(100, 100, false);
  form_->PaintPoint(&invalid, kPlateSide, kPlateSide);
  form_->PaintPoint(nullptr, kPlateSide, kPlateSide);
  const TResults valid = ResultAt(100, 100);
  // The result itself is valid here, so the count of 0 sensors alone must stop the drawing.
  form_->PaintPoint(&valid, 0, kPlateSide);
  EXPECT_EQ(Box()->image(), before);
}

TEST_F(LiveWindow, ThePointLeftOfAndAboveTheRectangleShowsOnlyTheLeftWarningInRed) {
  DrawRectangle(QPoint(100, 100), QPoint(200, 200));
  ASSERT_TRUE(form_->LimitsSet);
  EXPECT_EQ(form_->Rect.Left, 100);
  EXPECT_EQ(form_->Rect.Bottom, 200);
  struct Case {
    QPoint at;
    std::vector<std::string> warnings;
  };
  // The first point is both left of 100 and above 100, yet the side warning alone is expected. The
  // cases share one window, so each also shows that the warning of the point before has gone, down
  // to the last point inside with none.
  const Case cases[] = {
      {{50, 50}, {"WarnL"}},
      {{250, 150}, {"WarnR"}},
      {{150, 50}, {"WarnU"}},
      {{150, 250}, {"WarnD"}},
      {{150, 150}, {}},
  };
  for (const Case& c : cases) {
    const TResults r = ResultAt(c.at.x(), c.at.y());
    form_->PaintPoint(&r, kPlateSide, kPlateSide);
    EXPECT_EQ(WarningsShown(), c.warnings) << c.at.x() << "," << c.at.y();
    const QColor expected = c.warnings.empty()
                                ? platform::colorFromRef(Palette.Color(kEntryGaitLine))
                                : QColor(Qt::red);
    EXPECT_EQ(Pixel(c.at.x(), c.at.y()), expected);
  }
}

TEST_F(LiveWindow, ARectangleDrawnBackwardsWarnsOfEveryPoint) {
  DrawRectangle(QPoint(200, 200), QPoint(100, 100));
  // Left is 200 and Right 100, so no column lies between them: 50 and 150 are left of 200, and 250
  // is not, but it is beyond 100.
  EXPECT_GT(form_->Rect.Left, form_->Rect.Right) << "the edges are kept as drawn";
  for (const QPoint at : {QPoint(150, 150), QPoint(50, 150)}) {
    const TResults r = ResultAt(at.x(), at.y());
    form_->PaintPoint(&r, kPlateSide, kPlateSide);
    EXPECT_EQ(WarningsShown(), std::vector<std::string>{"WarnL"});
  }
  const TResults beyond = ResultAt(250, 150);
  form_->PaintPoint(&beyond, kPlateSide, kPlateSide);
  EXPECT_EQ(WarningsShown(), std::vector<std::string>{"WarnR"});
}

TEST_F(LiveWindow, DrawingTheRectanglePausesAndOnlyOneIsDrawnUntilTheLimitsAreReset) {
  // The drag is split into its events to look at the state in between: the press pauses the live
  // reading and the release lets it go on.
  QTest::mousePress(Box(), Qt::LeftButton, {}, QPoint(20, 30));
  EXPECT_TRUE(Paused);
  EXPECT_TRUE(form_->Dragging);
  QTest::mouseMove(Box(), QPoint(60, 90));
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, QPoint(60, 90));
  EXPECT_FALSE(Paused);
  EXPECT_FALSE(form_->Dragging);
  EXPECT_EQ(form_->Rect.Right, 60);
  // LimitsSet is still true, so this drag is ignored and Left keeps the 20 of the first one.
  DrawRectangle(QPoint(5, 5), QPoint(10, 10));
  EXPECT_EQ(form_->Rect.Left, 20) << "a rectangle is already set";
  form_->btnRazLimits->click();
  EXPECT_FALSE(form_->LimitsSet);
  DrawRectangle(QPoint(5, 5), QPoint(10, 10));
  EXPECT_EQ(form_->Rect.Left, 5);
}

TEST_F(LiveWindow, TheRectangleIsPaintedOverTheTraceAndLeavesItIntact) {
  const TResults r = ResultAt(100, 100);
  form_->PaintPoint(&r, kPlateSide, kPlateSide);
  const QImage trace = Box()->image().copy();
  // The left edge at x = 100 runs through the traced point, so a rectangle drawn into the picture
  // would change it.
  DrawRectangle(QPoint(100, 50), QPoint(150, 150));
  EXPECT_EQ(Box()->image(), trace) << "the rectangle is not in the trace's picture";
  // grab renders the widget as it is painted, rectangle included, whereas image() gives the trace
  // alone.
  const QImage onScreen = Box()->grab().toImage();
  EXPECT_EQ(onScreen.pixelColor(125, 50), QColor(Qt::white)) << "but over it on screen";
}

TEST_F(LiveWindow, ResetClearsTheTraceAndStartsANewLine) {
  const TResults a = ResultAt(100, 100);
  form_->PaintPoint(&a, kPlateSide, kPlateSide);
  form_->btnRaz->click();
  const QColor background = platform::colorFromRef(Palette.Color(kEntryBackground));
  EXPECT_EQ(Pixel(100, 100), background);
  const TResults b = ResultAt(160, 100);
  form_->PaintPoint(&b, kPlateSide, kPlateSide);
  // Halfway between 100 and 160, where a line would pass if the reset had kept the last point.
  EXPECT_EQ(Pixel(130, 100), background) << "no line from the point before the reset";
}

TEST_F(LiveWindow, TheLoopTracesThePlateUntilQuitAndTellsTheHost) {
  DrawnPlate* plate = UsePlate([&](int read, std::span<uint8_t> image) {
    // The first column runs from 10 to 29, so the footprint moves at each read and stays within
    // the 40 columns.
    Footprint(image, 10 + read % 20, 18);
    if (read == 6) QTimer::singleShot(0, form_.get(), [&] { form_->btnQuit->click(); });
  });
  form_->btnStartClick();
  // The quit click waits until the loop processes events, so further images may follow the sixth.
  EXPECT_GE(plate->Reads(), 6);
  EXPECT_EQ(StaticNbScan, 10) << "the live trace keeps the scan count";
  EXPECT_EQ(form_->result(), TLivePostureWindow::kQuitResult);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(Idle);
  ASSERT_EQ(PostedToHost().size(), 1u);
  EXPECT_EQ(PostedToHost()[0].msg, kLiveWindowClosed);
  ASSERT_FALSE(home_.responder.asked().empty());
  EXPECT_EQ(home_.responder.asked()[0].text, "Positionnez le patient en appui bi-podal !");
}

TEST_F(LiveWindow, AMissingSoundDisablesTheSoundAlarm) {
  EXPECT_FALSE(form_->cbSound->isEnabled());
  WriteSounds(true, true);
  // The window of the fixture was built before the files existed, and the sounds are looked for at
  // construction, so a second window is needed.
  TfmLive withSounds;
  EXPECT_TRUE(withSounds.cbSound->isEnabled());
}

}  // namespace
}  // namespace vardbox::testing
