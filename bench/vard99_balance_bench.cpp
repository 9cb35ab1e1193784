// The live balance window on the simulated standing plate: for ten seconds at the
// reading periods of 20 ms and of 11 ms, the readings shown against the readings made
// (goal 1.00); then one display pass (the points appended, the statistics, the bars and
// the chart drawn) on curves of 30 000 points, against the reading period of 20 ms
// (goal 0.5 or less).
//
// The window needs the started library and the database rows that the program's tests
// build, so the measurement runs inside one test of that fixture, on SQLite.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <cstdio>

#include "posture/tests/started_library/balance_fixture.h"
#include "ratio_reporter.h"

namespace vard99::testing {
namespace {

constexpr int kSeconds = 10;
constexpr int kCurvePoints = 30000;
constexpr double kReadingPeriodMs = 20;

class BalanceBench : public BalanceTest {};

void DisplayPass(benchmark::State& state, TfmBalance* w) {
  auto* view = w->control<QChartView>("chP");
  float load = 40;
  for (auto _ : state) {
    BalanceTake take;
    take.readings = {{load, 100 - load}};
    load = load >= 60 ? 40 : load + 1;
    w->ShowReadings(take);
    view->viewport()->repaint();
  }
}

TEST_P(BalanceBench, ReadingsShownAndOnePassOnLongCurves) {
  TfmBalance& w = Open(false, false);
  w.resize(900, 520);
  w.show();
  for (const int32_t period : {20, 11}) {
    const uint64_t first = reader_->Snapshot().reading;
    w.btRAZClick();
    reader_->SetPeriod(period);
    w.RunAcquisition();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSeconds * 1000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    ctl<QPushButton>("btPause")->click();  // pressed: the loop ends, the rest shown
    ctl<QPushButton>("btPause")->setChecked(false);
    const double made = double(reader_->Snapshot().reading - first);
    std::printf("readings shown / readings made at %d ms = %.2f (%.0f readings)\n", period,
                made > 0 ? double(w.Statistics(true).Count()) / made : 0.0, made);
  }

  w.btRAZClick();
  BalanceTake longCurves;
  for (int i = 0; i < kCurvePoints; ++i) longCurves.readings.push_back({float(45 + i % 10), float(55 - i % 10)});
  w.ShowReadings(longCurves);
  ASSERT_EQ(w.Values(true).size(), size_t(kCurvePoints));

  benchmark::RegisterBenchmark("display_pass", DisplayPass, &w)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->MinTime(0.5);
  int argc = 1;
  char name[] = "vard99_balance_bench";
  char* argv[] = {name, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  const auto pass = times.find("display_pass/median");
  if (pass != times.end())
    std::printf("display pass on %d points / reading period of %.0f ms = %.2f (goal 0.5)\n",
                kCurvePoints, kReadingPeriodMs, pass->second / kReadingPeriodMs);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, BalanceBench, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing
