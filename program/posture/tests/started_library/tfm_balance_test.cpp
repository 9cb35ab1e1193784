// The live balance window: its gauges, curves, statistics and bars from the readings,
// its pause, reset and resume, and its close during a reading loop.
#include <gtest/gtest.h>

#include <QTest>

#include "posture/tests/started_library/balance_fixture.h"

namespace vard99::testing {
namespace {

using Balance = BalanceTest;

// Checks the balance window from opening to closing. Most tests open it, start the loop, queue
// left and right load pairs with Give and wait in Settle until they have been handled, then
// compare the gauges, curves, statistics grids and bars. Settle has to come before the checks,
// since the loop handles the readings after Give. The closing test reads the simulated patient
// instead, and judges the order of the recorded reader calls.
constexpr const char* kStartMessage = "Positionnez le patient en appui bi-podal !";

TEST_P(Balance, OpensIdleAndStartsAfterThePositioningMessage) {
  TfmBalance& w = Open();
  EXPECT_EQ(reader_->Period(), 20) << "the window's reading period";
  EXPECT_TRUE(ctl<QPushButton>("btStart")->isEnabled());
  for (const char* name : {"btPause", "btRAZ", "btPrint"}) EXPECT_FALSE(ctl<QPushButton>(name)->isEnabled()) << name;
  for (const char* grid : {"sgResG", "sgResD"}) {
    EXPECT_EQ(ctl<QTableWidget>(grid)->item(0, 0)->text(), "Max");
    EXPECT_EQ(ctl<QTableWidget>(grid)->item(1, 0)->text(), "Moy");
    EXPECT_EQ(ctl<QTableWidget>(grid)->item(2, 0)->text(), "Min");
  }
  QTest::mouseClick(ctl<QPushButton>("btStart"), Qt::LeftButton);
  ASSERT_FALSE(home_.messages().empty());
  EXPECT_EQ(home_.messages().back(), kStartMessage);
  EXPECT_TRUE(w.LoopRunning());
  EXPECT_FALSE(ctl<QPushButton>("btStart")->isEnabled());
  EXPECT_TRUE(ctl<QPushButton>("btPause")->isEnabled());
  // The first recorded call is the start, so no read was made before scanning began.
  EXPECT_EQ(Calls().front(), "start");
}

TEST_P(Balance, GaugesShowTheRoundedLoadsAndTheCurvesGetThem) {
  TfmBalance& w = Open();
  w.btStartClick();
  // Both loads round to the nearest whole number: 63.4 gives 63 and 36.6 gives 37, where
  // truncation would give 36. The curves receive the rounded values too.
  Give({{63.4f, 36.6f}});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ctl<QProgressBar>("GaugeG")->value(), 63);
  EXPECT_EQ(ctl<QProgressBar>("GaugeD")->value(), 37);
  EXPECT_EQ(Curve(true), std::vector<int>{63});
  EXPECT_EQ(Curve(false), std::vector<int>{37});
}

TEST_P(Balance, EachFootShowsItsMaximumMeanAndMinimumAndItsBar) {
  TfmBalance& w = Open();
  w.btStartClick();
  // Left loads 50, 60, 70 give maximum 70, mean 180 / 3 = 60 and minimum 50. Right loads 50, 40,
  // 30 give maximum 50 and minimum 30.
  Give({{50, 50}, {60, 40}, {70, 30}});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Cell("sgResG", 0), "70");
  EXPECT_EQ(Cell("sgResG", 1), "60");
  EXPECT_EQ(Cell("sgResG", 2), "50");
  EXPECT_EQ(Cell("sgResD", 0), "50");
  EXPECT_EQ(Cell("sgResD", 2), "30");
  const QList<QPointF> top = w.Bar(true)->upperSeries()->points();
  const QList<QPointF> bottom = w.Bar(true)->lowerSeries()->points();
  ASSERT_EQ(top.size(), 2);
  ASSERT_EQ(bottom.size(), 2);
  // A bar is an area between two series of two points: the upper one lies at the maximum, the
  // lower one at the minimum. The middle of its two x values is its place, -10 for the left foot
  // and 9 for the right.
  EXPECT_EQ((top[0].x() + top[1].x()) / 2, -10);
  EXPECT_EQ(top[0].y(), 70);
  EXPECT_EQ(bottom[0].y(), 50);
  const QList<QPointF> right = w.Bar(false)->upperSeries()->points();
  ASSERT_EQ(right.size(), 2);
  EXPECT_EQ((right[0].x() + right[1].x()) / 2, 9);
  EXPECT_EQ(w.Bar(true)->color(), ctl<QProgressBar>("GaugeG")->palette().color(QPalette::Highlight));
}

TEST_P(Balance, PassesWithoutANewReadingAppendNothing) {
  TfmBalance& w = Open();
  w.btStartClick();
  Give({{55, 45}});
  ASSERT_TRUE(Settle());
  // Display passes are called directly with no reading queued, so a curve grows with readings and
  // not with passes: one reading and five more passes still leave one point.
  for (int pass = 0; pass < 5; ++pass) w.DisplayPass();
  EXPECT_EQ(Curve(true).size(), 1u);
  EXPECT_EQ(Curve(false).size(), 1u);
}

TEST_P(Balance, AnEmptyPlateKeepsTheLastValuesAndAddsNothing) {
  TfmBalance& w = Open();
  w.btStartClick();
  // A pair of zeros stands for an empty plate and is skipped whole. Had it been counted, the
  // gauges would fall to 0 and the left minimum would be 0 instead of 63.
  Give({{63, 37}, {0, 0}});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ctl<QProgressBar>("GaugeG")->value(), 63);
  EXPECT_EQ(ctl<QProgressBar>("GaugeD")->value(), 37);
  EXPECT_EQ(Curve(true), std::vector<int>{63});
  EXPECT_EQ(Cell("sgResG", 2), "63");
}

TEST_P(Balance, PauseAllowsPrintAndResetAndResumeFillsAgain) {
  TfmBalance& w = Open();
  w.btStartClick();
  Give({{58, 42}, {61, 39}});
  ASSERT_TRUE(Settle());
  QTest::mouseClick(ctl<QPushButton>("btPause"), Qt::LeftButton);
  EXPECT_FALSE(w.LoopRunning());
  EXPECT_EQ(Count("stop"), 1);
  EXPECT_TRUE(ctl<QPushButton>("btPrint")->isEnabled());
  EXPECT_TRUE(ctl<QPushButton>("btRAZ")->isEnabled());
  QTest::mouseClick(ctl<QPushButton>("btRAZ"), Qt::LeftButton);
  EXPECT_EQ(ctl<QProgressBar>("GaugeG")->value(), 0);
  EXPECT_EQ(ctl<QProgressBar>("GaugeD")->value(), 0);
  for (bool left : {true, false}) {
    EXPECT_TRUE(Curve(left).empty());
    EXPECT_EQ(w.Bar(left)->upperSeries()->count(), 0);
    // After a reset the bounds are crossed, minimum 100 and maximum 0, so that a first load
    // between them, such as the 52 given below, can replace both.
    EXPECT_EQ(w.Statistics(left).Min(), 100);
    EXPECT_EQ(w.Statistics(left).Max(), 0);
  }
  for (const char* grid : {"sgResG", "sgResD"})
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(Cell(grid, row).isEmpty()) << grid << row;

  // The same button resumes the loop, and print and reset are closed again while it runs.
  QTest::mouseClick(ctl<QPushButton>("btPause"), Qt::LeftButton);
  EXPECT_TRUE(w.LoopRunning());
  EXPECT_FALSE(ctl<QPushButton>("btPrint")->isEnabled());
  EXPECT_FALSE(ctl<QPushButton>("btRAZ")->isEnabled());
  Give({{52, 48}});
  ASSERT_TRUE(Settle());
  // Only 52 is there: the earlier 58 and 61 do not come back after the resume.
  EXPECT_EQ(Curve(true), std::vector<int>{52});
  EXPECT_EQ(Cell("sgResG", 0), "52");
  EXPECT_EQ(w.Bar(true)->upperSeries()->count(), 2);
}

TEST_P(Balance, ClosingDuringALoopStopsScanningOnceAfterTheLastRead) {
  TfmBalance& w = Open(false);
  w.btStartClick();
  // The standing patient, read for a while.
  ASSERT_TRUE(RunUntil([this] { return Count("read returned") >= 5; }));
  // The window is closed while its loop still runs. The last two calls must be a finished read and
  // then the stop, so scanning never stops in the middle of a read, and the single stop shows that
  // closing does not send it twice.
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.LoopRunning());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(calls.back(), "stop");
  EXPECT_EQ(calls[calls.size() - 2], "read returned");
  EXPECT_EQ(Count("stop"), 1);
  EXPECT_GE(Curve(true).size(), 1u) << "the standing patient's loads were shown";
}

INSTANTIATE_PROGRAM_DB_TEST(Balance);

}  // namespace
}  // namespace vard99::testing
