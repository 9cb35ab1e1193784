// The chart of the graph windows: curves by name, ranges from the active curves, bars as
// strokes from 0, the right and logarithmic axes, zoom by dragging, the after-draw hook.
#include "shell/graph_chart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/tests/qt_test_app.h"

namespace vard99 {
namespace {

using Axis = GraphChart::Axis;

// Gives each test a fresh 400 by 300 chart with one line curve and one bar curve. Both start
// inactive, so a test that wants a curve drawn or counted must call SetActive first. The tests use
// the curve pointers but never delete them.
class GraphChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart_.resize(400, 300);
    line_ = chart_.AddCurve("Series1");
    bars_ = chart_.AddCurve("Series17", GraphCurve::Kind::Bars);
  }
  QImage Picture() {
    // Flushed first, so that points added just before are in the picture without a turn of the
    // event loop.
    chart_.Flush();
    return chart_.grab().toImage();
  }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(chart_.viewport(), Qt::LeftButton, {}, from);
    // Built by hand: a move is caused by no button, so the left one is named only among the
    // buttons held, which tells a drag from a hover. sendEvent delivers it before the release is
    // sent.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), chart_.viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(chart_.viewport(), &move);
    QTest::mouseRelease(chart_.viewport(), Qt::LeftButton, {}, to);
  }
  // The chart set to draw its curves itself, and beside it a plain chart of its size: each
  // given an active blue curve through (x, y(x)) for x from 0 to 20. The plain one's curve.
  GraphCurve* DrawnBesidePlain(GraphChart& plain, const std::function<double(int)>& y) {
    plain.resize(400, 300);
    chart_.SetDrawCurvesItself(true);
    GraphCurve* plainCurve = plain.AddCurve("Series1");
    for (GraphCurve* curve : {line_, plainCurve}) {
      curve->SetActive(true);
      curve->SetColour(Qt::blue);
      for (int x = 0; x <= 20; ++x) curve->Add(x, y(x));
    }
    return plainCurve;
  }

  // Declared before chart_, since members are built in this order and a widget cannot be made
  // before the QApplication exists.
  QApplication& app_ = platform::testing::qtApp();
  GraphChart chart_;
  GraphCurve* line_ = nullptr;
  GraphCurve* bars_ = nullptr;
};

TEST_F(GraphChartTest, SeriesCarryTheirCurveNamesAndOnlyActiveCurvesSetTheRanges) {
  EXPECT_EQ(line_->Series()->objectName(), "Series1");
  EXPECT_EQ(chart_.Curve("Series17"), bars_);
  line_->SetActive(true);
  line_->Add(1, 5);
  line_->Add(4, 20);
  bars_->Add(100, 500);  // inactive: not drawn, not counted
  chart_.Flush();
  EXPECT_EQ(chart_.AxisRange(Axis::Bottom).min, 1);
  EXPECT_EQ(chart_.AxisRange(Axis::Bottom).max, 4);
  EXPECT_EQ(chart_.AxisRange(Axis::Left).max, 20);
  EXPECT_EQ(line_->Series()->count(), 2);
  EXPECT_FALSE(bars_->Series()->isVisible());
  chart_.SetRange(Axis::Left, 0, 50);
  EXPECT_EQ(chart_.AxisRange(Axis::Left).max, 50) << "a fixed range holds";
}

TEST_F(GraphChartTest, ABarIsAVerticalStrokeFromZeroInItsCurvesColour) {
  bars_->SetActive(true);
  bars_->Add(2, 10, Qt::red);
  bars_->Add(8, 4, Qt::red);
  chart_.SetRange(Axis::Bottom, 0, 10);
  chart_.SetRange(Axis::Left, 0, 12);
  const QImage picture = Picture();
  const struct {
    const char* what;
    QPointF value;
    bool red;
  } cases[] = {{"halfway up the first bar", {2, 5}, true},
               {"near the top of the first bar", {2, 9.5}, true},
               {"above the second bar", {8, 6}, false},
               {"between the bars: no line joins them", {5, 3}, false}};
  for (const auto& c : cases) {
    // PixelOf answers in the chart's own pixels, so its result indexes the grabbed picture
    // directly. At x 8 the bar ends at y 4, so y 6 must not be red, while y 9.5 at x 2 lies within
    // the bar of 10.
    const QPoint at = chart_.PixelOf(c.value).toPoint();
    EXPECT_EQ(picture.pixelColor(at) == QColor(Qt::red), c.red) << c.what;
  }
}

TEST_F(GraphChartTest, ACurveOnTheRightAxisHasItsOwnRange) {
  line_->SetActive(true);
  line_->Add(0, 3);
  line_->Add(1, 4);
  bars_->SetActive(true);
  bars_->SetOnRightAxis(true);
  bars_->Add(0, 100);
  bars_->Add(1, 300);
  chart_.ShowRightAxis(true);
  chart_.Flush();
  // Extent is optional; it can be dereferenced here because both axes have an active curve with
  // points. The left one ends at 4 although the bars reach 300.
  EXPECT_EQ(chart_.Extent(Axis::Left)->max, 4);
  EXPECT_EQ(chart_.Extent(Axis::Right)->max, 300);
  EXPECT_EQ(chart_.AxisRange(Axis::Right).max, 300);
  EXPECT_TRUE(chart_.RightAxisShown());
}

TEST_F(GraphChartTest, OnALogarithmicAxisPointsAtOrBelowZeroAreNotDrawn) {
  line_->SetActive(true);
  for (double x : {-1.0, 0.0, 1.0, 10.0, 100.0}) line_->Add(x, x);
  chart_.SetLogarithmic(true);
  chart_.Flush();
  // Of the five points, those at x -1 and 0 have no logarithm, which leaves 1, 10 and 100 and
  // starts the bottom range at 1.
  EXPECT_EQ(line_->Series()->count(), 3);
  EXPECT_EQ(chart_.AxisRange(Axis::Bottom).min, 1);
  chart_.SetLogarithmic(false);
  chart_.Flush();
  EXPECT_EQ(line_->Series()->count(), 5) << "the points are kept";
}

TEST_F(GraphChartTest, ADragDownRightZoomsAndOneUpLeftUndoesIt) {
  chart_.show();
  line_->SetActive(true);
  for (int x = 0; x <= 100; ++x) line_->Add(x, x);
  chart_.Flush();
  // Pixel y grows downwards, so the value 60 lies above 30 and this drag runs down and right, from
  // the top left corner of the part to show.
  const QPoint from = chart_.PixelOf({20, 60}).toPoint();
  const QPoint to = chart_.PixelOf({40, 30}).toPoint();
  Drag(from, to);
  ASSERT_TRUE(chart_.Zoomed());
  EXPECT_NEAR(chart_.AxisRange(Axis::Bottom).min, 20, 1);
  EXPECT_NEAR(chart_.AxisRange(Axis::Bottom).max, 40, 1);
  EXPECT_NEAR(chart_.AxisRange(Axis::Left).max, 60, 1);
  // The same two points in reverse order, up and left: the direction alone undoes the zoom, and
  // the axes go back to the 0 to 100 of the points.
  Drag(to, from);
  EXPECT_FALSE(chart_.Zoomed());
  EXPECT_TRUE(chart_.Automatic(Axis::Bottom));
  EXPECT_EQ(chart_.AxisRange(Axis::Bottom).max, 100);
  chart_.ZoomTo(QRectF(from, to));
  chart_.UndoZoom();
  EXPECT_EQ(chart_.AxisRange(Axis::Left).max, 100) << "the routine undoes it too";
}

TEST_F(GraphChartTest, TheAfterDrawRoutineGetsThePlotAndAnyPainterCanRunIt) {
  QRectF seen;
  chart_.SetAfterDraw([&seen](QPainter& painter, const QRectF& plot) {
    seen = plot;
    painter.fillRect(QRectF(plot.topLeft(), QSizeF(5, 5)), Qt::green);
  });
  const QImage onScreen = Picture();
  EXPECT_EQ(seen, chart_.PlotArea());
  EXPECT_EQ(onScreen.pixelColor(chart_.PlotArea().topLeft().toPoint() + QPoint(2, 2)),
            QColor(Qt::green));

  QImage report(200, 100, QImage::Format_RGB32);
  report.fill(Qt::white);
  QPainter painter(&report);
  // Another painter runs the same routine with a plot area of its own: the square covers pixels 50
  // to 54 across and 20 to 24 down, so (52, 22) is green.
  chart_.DrawAfter(painter, QRectF(50, 20, 100, 60));
  painter.end();
  EXPECT_EQ(seen, QRectF(50, 20, 100, 60));
  EXPECT_EQ(report.pixelColor(52, 22), QColor(Qt::green));
}

TEST_F(GraphChartTest, ACurveHeldByAnotherChartIsDrawnThereUntilGivenBack) {
  GraphChart other;
  line_->SetActive(true);
  line_->Add(0, 1);
  other.Hold(line_);
  EXPECT_EQ(line_->Shown(), &other);
  EXPECT_EQ(other.ShownCurves().size(), 1u);
  EXPECT_EQ(chart_.ShownCurves().size(), 1u) << "the bars stay";
  other.GiveBack(line_);
  EXPECT_EQ(line_->Shown(), &chart_);
  other.Hold(line_);  // the other chart ends first: the curve goes home
}

TEST_F(GraphChartTest, AChartKeepingItsPictureShowsWhatAnyChartShowsAndEachChangeAtOnce) {
  GraphChart plain;
  plain.resize(400, 300);
  chart_.SetKeepPicture(true);
  double marker = 2;
  for (GraphChart* chart : {&chart_, &plain}) {
    GraphCurve* curve = chart == &chart_ ? line_ : chart->AddCurve("Series1");
    curve->SetActive(true);
    curve->SetColour(Qt::blue);
    for (int x = 0; x <= 10; ++x) curve->Add(x, x * x);
    // Both routines hold marker by reference, so one assignment moves the line on both charts
    // without either being told. The chart pointer is captured by value, since the loop variable
    // ends with its turn.
    chart->SetAfterDraw([chart, &marker](QPainter& painter, const QRectF& plot) {
      const double x = chart->PixelIn(plot, {marker, 0}).x();
      painter.setPen(QPen(Qt::red, 1));
      painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    });
  }
  const auto same = [&](const char* when) {
    plain.Flush();
    EXPECT_EQ(Picture(), plain.grab().toImage()) << when;
  };
  same("first picture");
  const QImage atTwo = Picture();
  marker = 7;
  same("the after-draw moved over the kept picture");
  // Without this, the check above would also pass if the marker had moved on neither chart.
  EXPECT_NE(Picture(), atTwo);
  // A change shows at the very next paint, before the event loop runs.
  for (GraphChart* chart : {&chart_, &plain}) chart->Curve("Series1")->SetY(10, 50);
  // The last point fell from 100 to 50, so the highest is now 81 and the left range changes along
  // with the curve.
  same("a point changed");
  for (GraphChart* chart : {&chart_, &plain}) chart->SetTitle("Force (%)");
  same("a title");
  chart_.resize(300, 200);
  plain.resize(300, 200);
  same("a new size");
}

TEST_F(GraphChartTest, AChartDrawingItsCurvesItselfShowsThemAsItsSeriesWould) {
  GraphChart plain;
  DrawnBesidePlain(plain, [](int x) { return (x % 7) * (x % 5); });
  plain.Flush();
  const QImage drawn = Picture(), series = plain.grab().toImage();
  EXPECT_EQ(line_->Series()->count(), 0) << "nothing handed to Qt Charts";
  ASSERT_EQ(drawn.size(), series.size());
  int blue = 0, differ = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      if (series.pixelColor(x, y) == QColor(Qt::blue)) ++blue;
      if (drawn.pixel(x, y) != series.pixel(x, y)) ++differ;
    }
  // The allowance is a twentieth of the line's pixels in whole numbers: with 300 blue pixels at
  // most 14 may differ. This check keeps a nearly empty picture from setting that measure.
  EXPECT_GT(blue, 100);
  EXPECT_LT(differ, blue / 20) << "the same line, give or take a pixel's rounding";
}

TEST_F(GraphChartTest, TheRangesFollowEveryChangeOfTheCurvesPoints) {
  // Each step changes the points one way; the extents are those of the points after it.
  using Points = std::vector<QPointF>;
  std::vector<QPointF> handedBack;
  // The steps run in order, each on the points the step before left, so they cannot be reordered
  // or run alone. An absent range means that no active curve has a point to count.
  const struct {
    const char* what;
    std::function<void()> step;
    std::optional<GraphChart::Range> x, y;
  } steps[] = {
      {"no point yet", [] {}, std::nullopt, std::nullopt},
      {"points added", [&] { for (int x = 1; x <= 9; ++x) line_->Add(x, x % 4); },
       GraphChart::Range{1, 9}, GraphChart::Range{0, 3}},
      {"one value set", [&] { line_->SetY(4, -6); }, GraphChart::Range{1, 9},
       GraphChart::Range{-6, 3}},
      {"points replaced", [&] { line_->Replace(Points{{-2, 8}, {3, 1}}); },
       GraphChart::Range{-2, 3}, GraphChart::Range{1, 8}},
      {"points swapped in",
       [&] {
         // Swap exchanges the two lists: the curve takes these five and handedBack receives the
         // two points of the replacement.
         handedBack = {{5, 50}, {6, -50}, {7, 0}, {8, 1}, {9, 2}};
         line_->Swap(handedBack);
       },
       GraphChart::Range{5, 9}, GraphChart::Range{-50, 50}},
      {"the same points swapped in again",
       [&] {
         handedBack = line_->Points();
         line_->Swap(handedBack);
       },
       GraphChart::Range{5, 9}, GraphChart::Range{-50, 50}},
      {"a logarithmic bottom axis: x above 0 only", [&] {
         // On the logarithmic axis the points at x -1 and 0 drop out together with their y of 100
         // and 90, so the y extent shrinks to 3 to 4; the next step brings both back.
         line_->Replace(Points{{-1, 100}, {0, 90}, {2, 3}, {20, 4}});
         chart_.SetLogarithmic(true);
       },
       GraphChart::Range{2, 20}, GraphChart::Range{3, 4}},
      {"back to a linear one", [&] { chart_.SetLogarithmic(false); }, GraphChart::Range{-1, 20},
       GraphChart::Range{3, 100}},
      {"the curve made inactive", [&] { line_->SetActive(false); }, std::nullopt, std::nullopt},
      {"active again, its points cleared", [&] {
         // Active first, so that the missing extent comes from the empty curve and not from its
         // being inactive.
         line_->SetActive(true);
         line_->Clear();
       },
       std::nullopt, std::nullopt},
  };
  line_->SetActive(true);
  const auto same = [](const std::optional<GraphChart::Range>& a,
                       const std::optional<GraphChart::Range>& b) {
    return a.has_value() == b.has_value() && (!a || (a->min == b->min && a->max == b->max));
  };
  for (const auto& s : steps) {
    s.step();
    // The extents are read before Flush: they must follow the points without it, while the axis
    // range is read only after it.
    EXPECT_TRUE(same(chart_.Extent(Axis::Bottom), s.x)) << s.what;
    EXPECT_TRUE(same(chart_.Extent(Axis::Left), s.y)) << s.what;
    chart_.Flush();
    if (s.y) {
      EXPECT_EQ(chart_.AxisRange(Axis::Left).max, s.y->max) << s.what;
    }
  }
  EXPECT_EQ(handedBack.size(), 5u) << "the swap handed the curve's former points back";
}

TEST_F(GraphChartTest, AChartThatStopsDrawingItsCurvesGivesItsSeriesTheRangesDrawn) {
  // While the chart draws its curves, its series are empty and take no new range; drawn by
  // their series again, the curves stand where a chart that never drew them itself puts them.
  GraphChart plain;
  GraphCurve* plainCurve = DrawnBesidePlain(plain, [](int x) { return x % 6; });
  for (const auto& [chart, curve] : {std::pair{&chart_, line_}, std::pair{&plain, plainCurve}}) {
    chart->Flush();
    // The first values ran from 0 to 5; these run from 260, at x 20, to 300, at x 0, so an axis
    // left on its old range would show none of the curve.
    for (int x = 0; x <= 20; ++x) curve->SetY(x, 300 - x * (x % 3));  // new ranges
  }
  // Painted once while the chart still draws the curves itself, so that the new ranges are in use
  // before the switch.
  Picture();
  chart_.SetDrawCurvesItself(false);
  plain.Flush();
  EXPECT_EQ(chart_.AxisRange(Axis::Left).max, plain.AxisRange(Axis::Left).max);
  EXPECT_EQ(line_->Series()->count(), 21);
  EXPECT_EQ(Picture(), plain.grab().toImage());
}

TEST_F(GraphChartTest, EachChangeOfPointsAfterAPaintIsPaintedAgain) {
  // Many curves refilled ask one paint; a change after that paint asks the next one.
  struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } count;
  chart_.viewport()->installEventFilter(&count);
  line_->SetActive(true);
  // A hidden widget gets no paint events. The event loop then runs once, so that the first paint
  // is not taken for the answer to a change.
  chart_.show();
  app_.processEvents();
  for (int change = 1; change <= 3; ++change) {
    const int before = count.paints;
    for (int x = 0; x < 5; ++x) line_->Add(x, change * x);
    bars_->Add(change, change);
    app_.processEvents();
    EXPECT_GT(count.paints, before) << "change " << change;
  }
  // The filter is a local and the chart a member that outlives it, so it is taken off while both
  // exist.
  chart_.viewport()->removeEventFilter(&count);
}

TEST_F(GraphChartTest, ThePenWidthReachesEveryLineCurve) {
  chart_.SetPenWidth(7);
  EXPECT_EQ(line_->Series()->pen().width(), 7);
  EXPECT_EQ(chart_.PenWidth(), 7);
}

}  // namespace
}  // namespace vard99
