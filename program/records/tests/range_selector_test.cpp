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

TEST(RangeValuesTest, SettersKeepTheSelectionInsideAndOrdered) {
  struct Case {
    const char* what;
    double start, end;  // set in this order, NaN for none
    double wantStart, wantEnd;
    bool changed;  // the last setter reported a change
  };
  const double none = std::nan("");
  const std::vector<Case> cases = {
      {"inside", 9, 18, 9, 18, true},
      {"start above the end moves the end", 19, none, 19, 19, true},
      {"end below the start moves the start", none, 7, 7, 7, true},
      {"start outside is ignored", 5, none, 9, 18, false},
      {"end outside is ignored", none, 21.5, 9, 18, false},
      {"the same value is no change", none, 18, 9, 18, false},
      {"the bounds themselves are inside", 6, 21, 6, 21, true},
  };
  for (const Case& c : cases) {
    WorkingRanges ranges = DesignRanges();
    RangeValues v = ranges.days[0];
    bool changed = false;
    if (!std::isnan(c.start)) changed = v.SetSelStart(c.start);
    if (!std::isnan(c.end)) changed = v.SetSelEnd(c.end);
    EXPECT_DOUBLE_EQ(v.SelStart(), c.wantStart) << c.what;
    EXPECT_DOUBLE_EQ(v.SelEnd(), c.wantEnd) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
  }
  RangeValues v;
  EXPECT_DOUBLE_EQ(v.Min(), 0);
  EXPECT_DOUBLE_EQ(v.Max(), 100);
  EXPECT_DOUBLE_EQ(v.SelLength(), 60);
  EXPECT_TRUE(v.SetMax(50));
  EXPECT_DOUBLE_EQ(v.SelEnd(), 80) << "the bounds leave the selection";
  EXPECT_FALSE(v.SetMax(50));
}

TEST(RangeValuesTest, HoursAndMinutes) {
  EXPECT_EQ(HoursToMinutes(8.5), 510);
  EXPECT_EQ(HoursToMinutes(7.99), 479) << "the minutes are truncated";
  EXPECT_EQ(HoursText(7.5), "07:30");
  EXPECT_EQ(HoursText(17.26), "17:15");
  EXPECT_EQ(TimeTextMinutes("08:30"), 510);
  EXPECT_EQ(TimeTextMinutes(" 9:05"), 545);
  EXPECT_FALSE(TimeTextMinutes("  :  "));
}

class RangeSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    platform::setResponderForTests(&responder_);
    selector_.resize(300, 60);
    selector_.SetMax(21);
    selector_.SetMin(6);
    selector_.SetSelStart(9);
    selector_.SetSelEnd(18);
    selector_.show();
    QObject::connect(&selector_, &TRangeSelector::OnChange, [this] { ++changes_; });
  }
  void TearDown() override { platform::setResponderForTests(nullptr); }

  platform::ScriptedResponder responder_;
  TRangeSelector selector_;
  int changes_ = 0;
};

TEST_F(RangeSelectorTest, GeometryFollowsTheValues) {
  // Track from x 12 to 288: 276 pixels for 15 hours.
  EXPECT_EQ(selector_.trackRect().left(), 12);
  EXPECT_EQ(selector_.startThumbRect(), QRect(61, 0, 12, 20));  // x(9) = 67.2, less half a thumb
  EXPECT_EQ(selector_.endThumbRect().top(), 40);
  EXPECT_EQ(selector_.barRect().left(), 67);
  EXPECT_EQ(selector_.barRect().right(), 233);  // x(18) = 232.8
}

TEST_F(RangeSelectorTest, HoverDragAndTheBarThatWouldPassMax) {
  const QPoint start = selector_.startThumbRect().center();
  QTest::mouseMove(&selector_, start);
  EXPECT_EQ(selector_.state(), TRangeSelector::kOverStart);
  QTest::mousePress(&selector_, Qt::LeftButton, {}, start);
  EXPECT_EQ(selector_.state(), TRangeSelector::kDraggingStart);
  QTest::mouseMove(&selector_, start + QPoint(46, 0));  // 46 px of 276 for 15 hours: 2.5 h
  EXPECT_NEAR(selector_.SelStart(), 11.5, 1e-9);
  QTest::mouseRelease(&selector_, Qt::LeftButton, {}, start + QPoint(46, 0));
  EXPECT_EQ(selector_.state(), TRangeSelector::kOverStart);

  const QPoint bar = selector_.barRect().center();
  QTest::mouseMove(&selector_, bar);
  EXPECT_EQ(selector_.state(), TRangeSelector::kOverBar);
  QTest::mousePress(&selector_, Qt::LeftButton, {}, bar);
  const int before = changes_;
  QTest::mouseMove(&selector_, bar + QPoint(200, 0));  // the end would pass 21
  EXPECT_NEAR(selector_.SelStart(), 11.5, 1e-9);
  EXPECT_DOUBLE_EQ(selector_.SelEnd(), 18);
  EXPECT_EQ(changes_, before);
  QTest::mouseRelease(&selector_, Qt::LeftButton, {}, bar + QPoint(200, 0));

  selector_.setEnabled(false);
  EXPECT_EQ(selector_.HitTest(start.x(), start.y(), false), TRangeSelector::kDisabled);
}

TEST_F(RangeSelectorTest, ADoubleClickOnAThumbAsksForItsValue) {
  const QPoint end = selector_.endThumbRect().center();
  QTest::mouseMove(&selector_, end);
  responder_.answer(platform::Answer::Ok, "17.5");
  QTest::mouseDClick(&selector_, Qt::LeftButton, {}, end);
  ASSERT_EQ(responder_.asked().size(), 1u);
  EXPECT_EQ(responder_.asked()[0].caption, "Final value");
  EXPECT_EQ(responder_.asked()[0].text, "Enter new final value:");
  EXPECT_EQ(responder_.asked()[0].defaultValue, "18");
  EXPECT_DOUBLE_EQ(selector_.SelEnd(), 17.5);
  responder_.answer(platform::Answer::Ok, "x");
  QTest::mouseDClick(&selector_, Qt::LeftButton, {}, selector_.endThumbRect().center());
  EXPECT_DOUBLE_EQ(selector_.SelEnd(), 17.5) << "not a number: unchanged";
}

}  // namespace
}  // namespace vard99
