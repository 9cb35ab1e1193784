// The graph page's stabilograms of four coupled recordings of 4096 samples (40 Hz,
// 102.4 s) recorded on the simulated plate and the posture-plate peer: the selector's
// first item built and a frame of both charts rendered, against the floor of the four
// library calls that give the series plus the same points drawn as bare QPainter
// polylines into images of the same size. Printed as the ratio of the medians (goal 2).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <vector>

#include "posture/tests/started_library/posture_graph_fixture.h"
#include "ratio_reporter.h"

namespace vard99::testing {
namespace {

constexpr int kDurationMs = 102400;
constexpr int kFrequency = 40;
constexpr int kSlots = 4;

class PostureGraphBench : public PostureGraphTest {
 protected:
  void LoadFour() {
    StartGraph();
    for (int slot = 1; slot <= kSlots; ++slot) {
      LoadCoupledKey(slot, RecordCoupledAt(kDurationMs, kFrequency));
      if (HasFatalFailure()) return;
    }
    model_->CurrentSlot = 1;
    graph_->resize(1200, 760);
    graph_->show();
    QCoreApplication::processEvents();
  }
};

void Stabilograms(benchmark::State& state, TfmGraph* graph) {
  const QSize size = graph->grX()->size();
  QImage frame(size, QImage::Format_RGB32);
  for (auto _ : state) {
    graph->rgGraphClick();
    for (GraphChart* chart : {graph->grX(), graph->grY()}) {
      chart->Flush();
      QPainter painter(&frame);
      chart->render(&painter);
    }
    benchmark::DoNotOptimize(frame.bits());
  }
  state.counters["points"] = graph->grX()->Curve(3)->Count();
}

// The floor: the library's series of the four slots and their points as polylines.
void Floor(benchmark::State& state, const TMesures* model, QSize size) {
  QImage frame(size, QImage::Format_RGB32);
  for (auto _ : state) {
    std::vector<QPolygonF> lines[2];
    for (int slot = 1; slot <= kSlots; ++slot) {
      const TMesureSlot& s = model->Slot(slot);
      std::vector<uint8_t> a, b;
      VDGraphPost(s.PostureKey, 0, 3, &a, &b);
      const auto x = StreamValues<float>(a);
      const auto y = StreamValues<float>(b);
      QPolygonF upper, lower;
      for (size_t k = 0; k < x.size(); ++k) {
        const double px = static_cast<double>(k) * size.width() / static_cast<double>(x.size());
        upper << QPointF(px, size.height() / 2.0 - x[k] * 4);
        if (k < y.size()) lower << QPointF(px, size.height() / 2.0 - y[k] * 4);
      }
      lines[0].push_back(upper);
      lines[1].push_back(lower);
    }
    for (const auto& chart : lines) {
      frame.fill(Qt::white);
      QPainter painter(&frame);
      QPen pen(Qt::blue, 2);
      pen.setCosmetic(true);
      painter.setPen(pen);
      for (const QPolygonF& line : chart) painter.drawPolyline(line);
    }
    benchmark::DoNotOptimize(frame.bits());
  }
}

TEST_P(PostureGraphBench, StabilogramsOfFourSlotsAgainstLibraryAndPolylines) {
  LoadFour();
  if (HasFatalFailure()) return;
  ASSERT_EQ(model_->Slot(4).ImageCount, 4096);
  Choose(0);
  benchmark::RegisterBenchmark("stabilograms", Stabilograms, graph_)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("floor", Floor, model_.get(), graph_->grX()->size())
      ->Unit(benchmark::kMillisecond);
  int argc = 1;
  char name[] = "vard99_posture_graph_bench";
  char* argv[] = {name, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(
      times, "stabilograms/median", "floor/median",
      "stabilograms of four slots built and rendered / library series and polylines (goal 2)");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PostureGraphBench, ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing
