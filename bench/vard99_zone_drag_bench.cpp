// One drag step of the seven-zone analysis on a two-feet measurement of the simulated
// step: the right foot's midfoot handle moved by the mouse, its seven zones computed by
// the library and its four charts rebuilt, against the floor of the seven zone calls
// alone. Printed as "drag step / seven VDResultZone = <ratio>" (goal 2).
//
// The window needs the started library, the database rows and the application's windows
// that the program's tests build, so the measurement runs inside one test of that
// fixture, on SQLite.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <vector>

#include "footprint/tests/footprint_fixture.h"
#include "footprint/tfrm_anal_zone.h"
#include "ratio_reporter.h"
#include "shell/foot.h"
#include "shell/graph_chart.h"

namespace vard99::testing {
namespace {

constexpr int kSeconds = 1;
constexpr int kRate = 100;  // 100 images

class ZoneDrag : public FootprintTest {};

void Move(QWidget* box, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(QEvent::MouseMove, QPointF(at), box->mapToGlobal(QPointF(at)), Qt::NoButton,
                    buttons, {});
  QCoreApplication::sendEvent(box, &event);
}

// The handle goes back and forth by a sensor cell, each move a drag step.
void DragStep(benchmark::State& state, TfrmAnalZone* window, QPoint from) {
  platform::PaintBox* box = window->Box(kRightFoot);
  int n = 0;
  for (auto _ : state) {
    Move(box, from + QPoint((++n % 2) * 10, 0), Qt::LeftButton);
    for (int q = TfrmAnalZone::kForce; q <= TfrmAnalZone::kMeanPressure; ++q)
      window->Chart(kRightFoot, static_cast<TfrmAnalZone::Quantity>(q))->Flush();
  }
}

void SevenCalls(benchmark::State& state, TfrmAnalZone* window, int32_t key, int plateRows) {
  const float cell =
      static_cast<float>(window->Box(kRightFoot)->width()) / static_cast<float>(plateRows);
  std::vector<TZoneResultRec> records;
  for (auto _ : state) {
    for (int k = 1; k <= footprint::kZoneCount; ++k) {
      const footprint::ZoneCells c = window->Layout(kRightFoot).Cells(k, cell);
      records.clear();
      VDResultZone(key, kRightFoot, c.firstLine, c.firstColumn, c.lineCount, c.columnCount,
                   &records);
    }
    benchmark::DoNotOptimize(records.data());
  }
}

TEST_P(ZoneDrag, AgainstTheSevenZoneCalls) {
  Start("step");
  const int32_t key = LoadDynamic(kSeconds, kRate);
  ASSERT_GE(key, 1);
  const int plateRows = model_->Slot(1).PlateRows;
  ASSERT_GT(plateRows, 0);
  TfrmAnalZone window(config_, *model_, 2, QStringLiteral("bench"));
  window.setWindowState(Qt::WindowNoState);
  window.resize(1280, 950);
  window.show();
  QCoreApplication::processEvents();
  platform::PaintBox* box = window.Box(kRightFoot);
  const footprint::ZonePoint h2 = window.Layout(kRightFoot).Handle(2);
  const QPoint from(h2.x, h2.y);
  Move(box, from, Qt::NoButton);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), box->mapToGlobal(QPointF(from)),
                    Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(box, &press);
  Move(box, from + QPoint(10, 0), Qt::LeftButton);
  ASSERT_EQ(window.Layout(kRightFoot).Handle(2).x, h2.x + 10) << "the handle follows the drag";
  ASSERT_GT(window.Chart(kRightFoot, TfrmAnalZone::kSurface)->Curve(0)->Count(), kRate / 4);

  benchmark::RegisterBenchmark("drag_step", DragStep, &window, from)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  benchmark::RegisterBenchmark("seven_calls", SevenCalls, &window, key, plateRows)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  int argc = 2;
  char name[] = "vard99_zone_drag_bench";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char* argv[] = {name, interleave, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "drag_step", "seven_calls", "drag step / seven VDResultZone (goal 2)");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ZoneDrag, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing
