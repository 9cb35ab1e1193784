// The value axes the chart draws itself: the labels, ticks, grid, titles and plot area that
// Qt Charts' own axes give, and labels on multiples of the step.
#include "shell/graph_value_axes.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QImage>
#include <QValueAxis>

#include "platform/tests/qt_test_app.h"
#include "shell/graph_chart.h"

namespace vard99 {
namespace {

using Axis = GraphChart::Axis;

// One case of the comparison, applied alike to both charts so that only the drawing can differ.
// Each range starts at 0 and ends at its maximum, with ticks a step apart; the right axis is given
// values even where it is not shown.
struct Look {
  const char* what;
  double leftMax, leftStep;
  bool right;
  double rightMax, rightStep;
  const char* leftTitle;
  const char* rightTitle;
  const char* title;
};

// The same chart with Qt Charts' axes shown, as the chart was before it drew its own.
class QtAxesChart {
 public:
  // The settings here must agree with those of Configure, as the pictures are compared pixel by
  // pixel: the same size, and the same bottom axis from 0 to 20 by 5.
  explicit QtAxesChart(const Look& look) : view_(new QChart) {
    QChart* c = view_.chart();
    c->legend()->hide();
    c->setMargins(QMargins(1, 1, 1, 1));
    c->setBackgroundRoundness(0);
    c->setPlotAreaBackgroundBrush(Qt::white);
    c->setPlotAreaBackgroundVisible(true);
    c->setBackgroundBrush(Qt::white);
    view_.setBackgroundBrush(Qt::white);
    auto* bottom = new QValueAxis;
    auto* left = new QValueAxis;
    auto* right = new QValueAxis;
    // The chart takes ownership of each axis added to it, so none is deleted here.
    c->addAxis(bottom, Qt::AlignBottom);
    c->addAxis(left, Qt::AlignLeft);
    c->addAxis(right, Qt::AlignRight);
    right->setGridLineVisible(false);
    right->setVisible(look.right);
    for (QValueAxis* axis : {bottom, left, right}) {
      axis->setLabelFormat("%g");
      axis->setTickAnchor(0);
      // Dynamic ticks stand at the anchor plus whole steps, not at even parts of the range: with 0
      // to 44 by 10 the labels are 0, 10, 20, 30 and 40, and none stands at 44.
      axis->setTickType(QValueAxis::TicksDynamic);
    }
    bottom->setTickInterval(5);
    bottom->setRange(0, 20);
    left->setTickInterval(look.leftStep);
    left->setRange(0, look.leftMax);
    right->setTickInterval(look.rightStep);
    right->setRange(0, look.rightMax);
    left->setTitleText(look.leftTitle);
    right->setTitleText(look.rightTitle);
    c->setTitle(look.title);
    view_.setRenderHint(QPainter::Antialiasing, false);
    view_.resize(400, 260);
  }
  QImage Picture() { return view_.grab().toImage(); }
  QRectF PlotArea() const { return view_.chart()->plotArea(); }

 private:
  QChartView view_;
};

void Configure(GraphChart& chart, const Look& look) {
  chart.resize(400, 260);
  chart.grab();  // laid out: the steps are thinned out on the plot's height
  chart.SetPaperLook(true);
  chart.SetRange(Axis::Bottom, 0, 20);
  chart.SetIncrement(Axis::Bottom, 5);
  chart.SetRange(Axis::Left, 0, look.leftMax);
  chart.SetIncrement(Axis::Left, look.leftStep);
  chart.SetRange(Axis::Right, 0, look.rightMax);
  chart.SetIncrement(Axis::Right, look.rightStep);
  chart.ShowRightAxis(look.right);
  chart.SetLeftTitle(look.leftTitle);
  chart.SetRightTitle(look.rightTitle);
  chart.SetTitle(look.title);
}

TEST(GraphValueAxes, TheChartsOwnAxesLookAsQtChartsDrewThem) {
  QApplication& app = platform::testing::qtApp();
  const Look looks[] = {
      {"two-digit labels", 44, 10, false, 1, 1, "", "", ""},
      {"one-digit labels: room for an ellipsis", 5, 1, false, 1, 1, "", "", ""},
      {"wide labels on both sides and a chart title", 1500, 500, true, 0.25, 0.05, "", "",
       "Force (%)"},
      {"axis titles on both sides", 44, 10, true, 1500, 500, "Force (N)", "Pression", "Titre"},
  };
  for (const Look& look : looks) {
    GraphChart chart;
    Configure(chart, look);
    QtAxesChart qt(look);
    // The comma operators run from left to right: the chart takes its settings, pending events are
    // handled, and only then is the picture taken.
    const QImage ours = (chart.Flush(), app.processEvents(), chart.grab().toImage());
    const QImage theirs = qt.Picture();
    const QRectF plot = chart.PlotArea(), qtPlot = qt.PlotArea();
    // The plot areas are compared first, so a failure tells a shift of the layout from a
    // difference in the drawing alone.
    EXPECT_NEAR(plot.left(), qtPlot.left(), 0.01) << look.what;
    EXPECT_NEAR(plot.top(), qtPlot.top(), 0.01) << look.what;
    EXPECT_NEAR(plot.right(), qtPlot.right(), 0.01) << look.what;
    EXPECT_NEAR(plot.bottom(), qtPlot.bottom(), 0.01) << look.what;
    // Asserted, as the loops below read the second picture at the first one's coordinates.
    ASSERT_EQ(ours.size(), theirs.size());
    int differ = 0;
    for (int y = 0; y < ours.height(); ++y)
      for (int x = 0; x < ours.width(); ++x)
        if (ours.pixel(x, y) != theirs.pixel(x, y)) ++differ;
    EXPECT_EQ(differ, 0) << look.what;
  }
}

TEST(GraphValueAxes, LabelsStandOnMultiplesOfTheStepFromTheAnchor) {
  platform::testing::qtApp();
  const struct {
    const char* what;
    double min, max, step;
    QStringList labels;
  } cases[] = {
      {"from 0 to the last step in the range", 0, 44, 10, {"0", "10", "20", "30", "40"}},
      {"a range starting between steps", 3, 27, 10, {"10", "20"}},
      {"zero is zero after negative tenths",
       -0.3,
       0.25,
       0.1,
       {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2"}},
      {"a maximum on a step has its label", 0, 1500, 500, {"0", "500", "1000", "1500"}},
  };
  for (const auto& c : cases) {
    // The axis belongs to no chart: ticks and labels are worked out from the axis alone. With 3 to
    // 27 by 10 the first multiple is 10 and the last 20. With tenths, floating point steps can
    // leave a tiny rest near 0, which %g would print in place of "0".
    QValueAxis axis;
    axis.setLabelFormat("%g");
    axis.setTickAnchor(0);
    axis.setTickInterval(c.step);
    axis.setRange(c.min, c.max);
    QStringList labels;
    for (double value : GraphValueAxes::TickValues(axis))
      labels << GraphValueAxes::LabelText(axis, value);
    EXPECT_EQ(labels, c.labels) << c.what;
  }
}

TEST(GraphValueAxes, ThePlotMakesRoomForWiderLabels) {
  platform::testing::qtApp();
  GraphChart chart;
  chart.resize(400, 260);
  chart.grab();
  chart.SetRange(Axis::Left, 0, 44);
  const double narrow = chart.PlotArea().left();
  chart.SetRange(Axis::Left, 0, 250000);
  EXPECT_GT(chart.PlotArea().left(), narrow + 20) << "\"250000\" takes four more digits";
  chart.SetRange(Axis::Left, 0, 44);
  // The way back must give the same edge, so the room depends on the present labels and not on the
  // widest so far.
  EXPECT_DOUBLE_EQ(chart.PlotArea().left(), narrow);
}

}  // namespace
}  // namespace vard99
