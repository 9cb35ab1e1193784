// The two-thumb range control: its value rules without a widget, and the widget's
// geometry, hover states, drags and the input box of a double-click.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/agenda_ranges.h"
#include "records/range_values.h"
#include "records/t_range_selector.h"

namespace vard99 {
namespace {

// Checks the range rules twice: on plain RangeValues objects and time conversions, which need no
// application, and then on the TRangeSelector widget driven by simulated mouse events. The widget
// fixture sets a range of 6 to 21 with 9 to 18 selected on a control 300 pixels wide, so the pixel
// positions in its tests can be worked out by hand. It counts OnChange signals and answers input
// boxes from a script. A drag is a move, a press, a move and a release, starting from rectangles
// the widget itself reports.
TEST(RangeValuesTest, SettersKeepTheSelectionInsideAndOrdered) {
  struct Case {
    const char* what;
    double start, end;  // set in this order, NaN for none
    double wantStart, wantEnd;
    bool changed;  // the last setter reported a change
  };
  const double none = std::nan("");
  const std::vector<Case> cases = {
      {"inside", 10, 17, 10, 17, true},
      {"start above the end moves the end", 19, none, 19, 19, true},
      {"end below the start moves the start", none, 7, 7, 7, true},
      {"start outside is ignored", 5, none, 9, 18, false},
      {"end outside is ignored", none, 21.5, 9, 18, false},
      {"the same value is no change", none, 18, 9, 18, false},
      {"the bounds themselves are inside", 6, 21, 6, 21, true},
  };
  for (const Case& c : cases) {
    WorkingRanges ranges = DesignRanges();
    // The cases rest on this day starting with 9 to 18 selected; 5 and 21.5 must lie outside its
    // bounds, and 6 and 21 inside.
    RangeValues v = ranges.days[0];
    bool changed = false;
    // A NaN leaves its setter out. With both values given, changed keeps only the answer of
    // SetSelEnd.
    if (!std::isnan(c.start)) changed = v.SetSelStart(c.start);
    if (!std::isnan(c.end)) changed = v.SetSelEnd(c.end);
    EXPECT_DOUBLE_EQ(v.SelStart(), c.wantStart) << c.what;
    EXPECT_DOUBLE_EQ(v.SelEnd(), c.wantEnd) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
  }
  // A default range selects 20 to 80 of 0 to 100. Lowering the maximum to 50 does not pull the
  // selected end down, and setting 50 again reports no change.
  RangeValues v;
  EXPECT_DOUBLE_EQ(v.Min(), 0);
  EXPECT_DOUBLE_EQ(v.Max(), 100);
  EXPECT_DOUBLE_EQ(v.SelLength(), 60);
  EXPECT_TRUE(v.SetMax(50));
  EXPECT_DOUBLE_EQ(v.SelEnd(), 80) << "the bounds leave the selection";
  EXPECT_FALSE(v.SetMax(50));
}

// Minutes are cut, not rounded: 7.99 hours are 479.4 minutes and give 479, and 17.26 hours are
// 1035.6 minutes and show as 17:15 rather than 17:16.
TEST(RangeValuesTest, HoursAndMinutes) {
  EXPECT_EQ(HoursToMinutes(8.5), 510);
  EXPECT_EQ(HoursToMinutes(7.99), 479) << "the minutes are truncated";
  EXPECT_EQ(HoursText(7.5), "07:30");
  EXPECT_EQ(HoursText(17.26), "17:15");
  EXPECT_EQ(TimeTextMinutes("08:30"), 510);
  EXPECT_EQ(TimeTextMinutes(" 9:05"), 545);
  EXPECT_FALSE(TimeTextMinutes("  :  "));
}

// Holds the widget by pointer because a QWidget cannot be made before the application, which SetUp
// creates first.
class RangeSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    platform::setResponderForTests(&responder_);
    owned_ = std::make_unique<TRangeSelector>();
    selector().resize(300, 60);
    selector().SetMax(21);
    selector().SetMin(6);
    // The selection is set after the bounds, since a value outside them is ignored.
    selector().SetSelStart(9);
    selector().SetSelEnd(18);
    selector().show();
    // Connected last, so the set-up's own changes are not counted and changes_ starts a test at
    // zero.
    QObject::connect(&selector(), &TRangeSelector::OnChange, [this] { ++changes_; });
  }
  void TearDown() override {
    owned_.reset();
    platform::setResponderForTests(nullptr);
  }
  TRangeSelector& selector() { return *owned_; }

  platform::ScriptedResponder responder_;
  // Made once the application exists.
  std::unique_ptr<TRangeSelector> owned_;
  int changes_ = 0;
};

TEST_F(RangeSelectorTest, GeometryFollowsTheValues) {
  // Track from x 12 to 288: 276 pixels for 15 hours.
  EXPECT_EQ(selector().trackRect().left(), 12);
  EXPECT_EQ(selector().startThumbRect(), QRect(61, 0, 12, 20));  // x(9) = 67.2, less half a thumb
  EXPECT_EQ(selector().endThumbRect().top(), 40);
  // 276 pixels for 15 hours are 18.4 pixels an hour, so 9 lies at 12 + 3 * 18.4 = 67.2 and 18 at
  // 12 + 12 * 18.4 = 232.8; the bar's edges are these, rounded.
  EXPECT_EQ(selector().barRect().left(), 67);
  EXPECT_EQ(selector().barRect().right(), 233);  // x(18) = 232.8
}

TEST_F(RangeSelectorTest, HoverDragAndTheBarThatWouldPassMax) {
  const QPoint start = selector().startThumbRect().center();
  QTest::mouseMove(&selector(), start);
  EXPECT_EQ(selector().state(), TRangeSelector::kOverStart);
  QTest::mousePress(&selector(), Qt::LeftButton, {}, start);
  EXPECT_EQ(selector().state(), TRangeSelector::kDraggingStart);
  QTest::mouseMove(&selector(), start + QPoint(46, 0));  // 46 px of 276 for 15 hours: 2.5 h
  EXPECT_NEAR(selector().SelStart(), 11.5, 1e-9);
  QTest::mouseRelease(&selector(), Qt::LeftButton, {}, start + QPoint(46, 0));
  // The thumb has followed the mouse, so the release still finds the pointer over it.
  EXPECT_EQ(selector().state(), TRangeSelector::kOverStart);

  const QPoint bar = selector().barRect().center();
  QTest::mouseMove(&selector(), bar);
  EXPECT_EQ(selector().state(), TRangeSelector::kOverBar);
  QTest::mousePress(&selector(), Qt::LeftButton, {}, bar);
  const int before = changes_;
  // 200 pixels are about 10.9 hours, which would take the end from 18 to 28.9. The move is refused
  // as a whole: the bar is not pushed up against 21, and no change is signalled.
  QTest::mouseMove(&selector(), bar + QPoint(200, 0));  // the end would pass 21
  EXPECT_NEAR(selector().SelStart(), 11.5, 1e-9);
  EXPECT_DOUBLE_EQ(selector().SelEnd(), 18);
  EXPECT_EQ(changes_, before);
  QTest::mouseRelease(&selector(), Qt::LeftButton, {}, bar + QPoint(200, 0));

  selector().setEnabled(false);
  EXPECT_EQ(selector().HitTest(start.x(), start.y(), false), TRangeSelector::kDisabled);
}

TEST_F(RangeSelectorTest, WithAStepTheHandlesAndTheBarMoveByWholeSteps) {
  selector().SetStep(0.5);  // the grid's 30 minutes; 276 px for 15 hours
  // Both thumb centres are measured before the first drag. That stays right for the second case
  // because dragging the start does not move the end thumb.
  const struct {
    const char* what;
    QPoint from;
    int dx;
    double start, end;
  } cases[] = {
      {"start +29 px", selector().startThumbRect().center(), 29, 10.5, 18},  // 10.58
      {"end -7 px", selector().endThumbRect().center(), -7, 10.5, 17.5},     // 17.62
  };
  for (const auto& c : cases) {
    QTest::mouseMove(&selector(), c.from);
    QTest::mousePress(&selector(), Qt::LeftButton, {}, c.from);
    QTest::mouseMove(&selector(), c.from + QPoint(c.dx, 0));
    EXPECT_DOUBLE_EQ(selector().SelStart(), c.start) << c.what;
    EXPECT_DOUBLE_EQ(selector().SelEnd(), c.end) << c.what;
    QTest::mouseRelease(&selector(), Qt::LeftButton, {}, c.from + QPoint(c.dx, 0));
  }
  // The bar by 20 px (1.09 hours): one hour.
  const QPoint bar = selector().barRect().center();
  QTest::mouseMove(&selector(), bar);
  QTest::mousePress(&selector(), Qt::LeftButton, {}, bar);
  QTest::mouseMove(&selector(), bar + QPoint(20, 0));
  // The whole selection moves by the same rounded hour, from 10.5 to 17.5 to 11.5 to 18.5, so its
  // length of seven hours is kept.
  EXPECT_DOUBLE_EQ(selector().SelStart(), 11.5);
  EXPECT_DOUBLE_EQ(selector().SelEnd(), 18.5);
  QTest::mouseRelease(&selector(), Qt::LeftButton, {}, bar + QPoint(20, 0));
}

TEST_F(RangeSelectorTest, ADoubleClickOnAThumbAsksForItsValue) {
  const QPoint end = selector().endThumbRect().center();
  QTest::mouseMove(&selector(), end);
  // The answer is queued before the double-click, because the box is asked and answered while the
  // click is being handled.
  responder_.answer(platform::Answer::Ok, "17.5");
  QTest::mouseDClick(&selector(), Qt::LeftButton, {}, end);
  ASSERT_EQ(responder_.asked().size(), 1u);
  EXPECT_EQ(responder_.asked()[0].caption, "Final value");
  EXPECT_EQ(responder_.asked()[0].text, "Enter new final value:");
  EXPECT_EQ(responder_.asked()[0].defaultValue, "18");
  EXPECT_DOUBLE_EQ(selector().SelEnd(), 17.5);
  responder_.answer(platform::Answer::Ok, "x");
  // The thumb now stands at 17.5, so its rectangle is read again instead of reusing end.
  QTest::mouseDClick(&selector(), Qt::LeftButton, {}, selector().endThumbRect().center());
  EXPECT_DOUBLE_EQ(selector().SelEnd(), 17.5) << "not a number: unchanged";
}

}  // namespace
}  // namespace vard99
