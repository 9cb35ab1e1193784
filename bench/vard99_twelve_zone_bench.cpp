// A full recompute of the twelve-zone page's zones on a dynamic measurement of the
// simulated step: the twelve extended-zone calls of the library and the 48 series rebuilt
// and handed to the charts, against the floor of the twelve calls alone. Printed as
// "zone recompute / twelve VDResultZoneExt = <ratio>" (goal 2).
//
// Each round moves marker 4 three rows up or back down, as a drag of it does, so that the
// rows 6 and 7 and the zones' figures change and every series is refilled: the same
// points again would leave the charts with nothing to do. The floor moves it alike.
//
// The page needs the started library, the database rows and the application's windows
// that the program's tests build, so the measurement runs inside one test of that
// fixture, on SQLite.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <vector>

#include "footprint/tests/footprint_fixture.h"
#include "footprint/tfm_ana_seq.h"
#include "footprint/twelve_zone_markers.h"
#include "ratio_reporter.h"
#include "shell/graph_chart.h"

namespace vard99::testing {
namespace {

constexpr int kSeconds = 1;
constexpr int kRate = 100;  // 100 images

class TwelveZones : public FootprintTest {};

constexpr int kRowsMoved = 3;

// Marker 4 one way at one round and back at the next, with the rows that follow it.
void MoveRowMarker(TAxisSet& m, bool& moved) {
  moved = !moved;
  const int row = m(4).y1 + (moved ? -kRowsMoved : kRowsMoved);
  m(4).y1 = row;
  m(4).y2 = row;
  footprint::ComputeDerivedMarkers(m, 2);
}

void FullRecompute(benchmark::State& state, TfmAnaSeq* page) {
  bool moved = false;
  for (auto _ : state) {
    MoveRowMarker(page->Markers(), moved);
    page->ComputeZones();
    for (auto q : {TfmAnaSeq::kForce, TfmAnaSeq::kSurface, TfmAnaSeq::kMaxPressure,
                   TfmAnaSeq::kMeanPressure})
      page->Chart(q)->Flush();
  }
}

void TwelveCalls(benchmark::State& state, TfmAnaSeq* page) {
  TAxisSet& m = page->Markers();
  std::vector<TZoneExtResultRec> records;
  bool moved = false;
  for (auto _ : state) {
    MoveRowMarker(m, moved);
    for (int zone = 1; zone <= footprint::kZones12; ++zone) {
      records.clear();
      VDResultZoneExt(m(1).slope, m(1).intercept, m(2).slope, m(2).intercept, m(8).slope,
                      m(8).intercept, m(9).slope, m(9).intercept, m(5).y1, m(4).y1, m(6).y1,
                      m(7).y1, m(3).y1, zone, &records);
    }
    benchmark::DoNotOptimize(records.data());
  }
}

TEST_P(TwelveZones, AgainstTheTwelveZoneCalls) {
  Start("step");
  ASSERT_GE(LoadDynamic(kSeconds, kRate), 1);
  TfmAnaSeq page(config_, &data());
  page.setMeasures(model_.get());
  page.resize(1280, 900);
  page.show();
  QCoreApplication::processEvents();
  page.Active(1);
  ASSERT_EQ(page.Chart(TfmAnaSeq::kSurface)->CurveCount(), footprint::kZones12);
  ASSERT_GT(page.Chart(TfmAnaSeq::kSurface)->Curve(0)->Count(), kRate / 4);
  // The move changes what the zones hold, or the rounds would measure nothing to redo.
  const auto points = [&page] {
    std::vector<std::vector<QPointF>> all;
    for (int zone = 0; zone < footprint::kZones12; ++zone)
      all.push_back(page.Chart(TfmAnaSeq::kSurface)->Curve(zone)->Points());
    return all;
  };
  const auto before = points();
  bool moved = false;
  MoveRowMarker(page.Markers(), moved);
  page.ComputeZones();
  ASSERT_NE(points(), before);
  MoveRowMarker(page.Markers(), moved);
  page.ComputeZones();
  ASSERT_EQ(points(), before);

  benchmark::RegisterBenchmark("zone_recompute", FullRecompute, &page)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  benchmark::RegisterBenchmark("twelve_calls", TwelveCalls, &page)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  int argc = 2;
  char name[] = "vard99_twelve_zone_bench";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char* argv[] = {name, interleave, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "zone_recompute", "twelve_calls",
                    "zone recompute / twelve VDResultZoneExt (goal 2)");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, TwelveZones, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing
