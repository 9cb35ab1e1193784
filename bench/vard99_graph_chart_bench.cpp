// The graph page's charts: eight curves of 4096 points filled on both charts and one
// frame of each rendered, against the same points drawn as polylines by a bare QPainter
// into images of the same size (goal 3).
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/tests/qt_test_app.h"
#include "posture/tfm_graph.h"
#include "ratio_reporter.h"
#include "shell/configuration.h"
#include "shell/graph_chart.h"

namespace vard99 {
namespace {

constexpr int kPoints = 4096;
constexpr int kCurves = 8;
const QSize kChartSize(900, 330);

// Sample i sits at x = i, and y swings 40 either side of 50 + curve: curve 0 runs from about 10 to
// 90, curve 7 from about 17 to 97. The curve number also shifts the phase, so the eight lines do
// not coincide.
std::vector<QPointF> Points(int curve) {
  std::vector<QPointF> points;
  points.reserve(kPoints);
  for (int i = 0; i < kPoints; ++i)
    points.emplace_back(i, 50 + 40 * std::sin(i * 0.01 + curve) + curve);
  return points;
}

// The points are computed before the timed loop, so the sines are not measured; each pass hands
// the same data to both charts again.
void FillAndRender(benchmark::State& state, TfmGraph* graph) {
  std::vector<std::vector<QPointF>> curves;
  for (int c = 0; c < kCurves; ++c) curves.push_back(Points(c));
  QImage frame(kChartSize, QImage::Format_RGB32);
  for (auto _ : state) {
    for (GraphChart* chart : {graph->grX(), graph->grY()}) {
      for (int c = 0; c < kCurves; ++c) {
        GraphCurve* curve = chart->Curve(c);
        curve->Replace(curves[static_cast<size_t>(c)]);
        curve->SetActive(true);
        curve->SetColour(Qt::blue);
      }
      chart->Flush();
      // The painter ends with each turn of this loop, since a QImage takes one active painter at a
      // time. Both charts share the frame, so the count below sees what grY's render left there.
      QPainter painter(&frame);
      chart->render(&painter);
    }
    benchmark::DoNotOptimize(frame.bits());
  }
  // The curves were drawn: a good share of the frame is theirs.
  int drawn = 0;
  // Only exact blue counts, so pixels blended by antialiasing are missed. It runs after the timed
  // loop.
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) drawn += frame.pixelColor(x, y) == QColor(Qt::blue);
  state.counters["curve_pixels"] = drawn;
}

void BarePolylines(benchmark::State& state) {
  std::vector<QPolygonF> lines;
  for (int c = 0; c < kCurves; ++c) {
    QPolygonF line;
    // Scales x to the frame's width and flips y, three pixels a unit: y = 10 lands on row 300 and
    // y = 97 on row 39, inside the 330 rows.
    for (const QPointF& p : Points(c))
      line << QPointF(p.x() * kChartSize.width() / kPoints, kChartSize.height() - p.y() * 3);
    lines.push_back(line);
  }
  QImage frame(kChartSize, QImage::Format_RGB32);
  for (auto _ : state) {
    // Both passes draw the same eight lines, one pass for each chart, with the fill timed too.
    for (int chart = 0; chart < 2; ++chart) {
      frame.fill(Qt::white);
      QPainter painter(&frame);
      QPen pen(Qt::blue, 2);
      pen.setCosmetic(true);
      painter.setPen(pen);
      for (const QPolygonF& line : lines) painter.drawPolyline(line);
    }
    benchmark::DoNotOptimize(frame.bits());
  }
  int drawn = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) drawn += frame.pixelColor(x, y) == QColor(Qt::blue);
  state.counters["curve_pixels"] = drawn;
}

TEST(GraphChartBench, FillAndRenderBothChartsAgainstBarePolylines) {
  // Qt needs its application object before the first widget is made.
  platform::testing::qtApp();
  Configuration config;
  TfmGraph graph(config);
  graph.resize(kChartSize.width() + 400, 2 * kChartSize.height() + 25);
  graph.show();
  graph.grX()->resize(kChartSize);
  graph.grY()->resize(kChartSize);
  QCoreApplication::processEvents();
  // Registering runs nothing yet; RunAll below does, while the local graph is still alive.
  benchmark::RegisterBenchmark("fill_and_render", FillAndRender, &graph)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("bare_polylines", BarePolylines)->Unit(benchmark::kMillisecond);
  int argc = 1;
  char name[] = "vard99_graph_chart_bench";
  char* argv[] = {name, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "fill_and_render/median", "bare_polylines/median",
                    "charts filled and rendered / bare polylines (goal 3)");
}

}  // namespace
}  // namespace vard99
