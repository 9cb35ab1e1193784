// One tick of the 3D view's animation on a 64 x 64 image: the image read from the
// library, doubled, and the surface's data array built afresh; against the floor of the
// library's read and one copy of the doubled image's bytes. Printed as
// "3D tick / VDGetMatrix and one copy = <ratio>" (goal 3).
//
// The read needs the started library and a recorded measurement, so the measurement
// runs inside one test of the program's fixture, on SQLite.
#include <benchmark/benchmark.h>

#include <QSurfaceDataProxy>
#include <cstring>
#include <vector>

#include "footprint/surface_heights.h"
#include "footprint/tests/footprint_fixture.h"
#include "ratio_reporter.h"

namespace vard99::testing {
namespace {

constexpr int kSide = 64;

struct Reading {
  int32_t key = 0;
  int32_t size = 0;
  std::vector<uint8_t> buffer;
};

void Read(Reading& r) {
  uint8_t* target = r.buffer.data();
  benchmark::DoNotOptimize(VDGetMatrix(r.key, 1, 0, &target));
}

void Tick(benchmark::State& state, Reading* r, QSurfaceDataProxy* proxy) {
  surface::DoubledImage doubled;
  for (auto _ : state) {
    Read(*r);
    surface::Upsample2x(r->buffer.data(), kSide, kSide, doubled);
    const surface::SurfaceSize points = surface::SizeOf(doubled, 0);
    auto* rows = new QSurfaceDataArray;
    rows->reserve(points.deep);
    for (int z = 1; z <= points.deep; ++z) {
      auto* row = new QSurfaceDataRow(points.across);
      for (int x = 1; x <= points.across; ++x)
        (*row)[x - 1].setPosition(QVector3D(float(x), float(surface::HeightAt(doubled, 0, x, z, 0)), float(z)));
      rows->append(row);
    }
    proxy->resetArray(rows);
  }
}

void ReadAndCopy(benchmark::State& state, Reading* r) {
  std::vector<uint8_t> copy(size_t(4 * kSide * kSide));
  std::vector<uint8_t> source(copy.size(), 1);
  for (auto _ : state) {
    Read(*r);
    std::memcpy(copy.data(), source.data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
}

using ThreeDTick = FootprintTest;

TEST_P(ThreeDTick, AgainstTheLibrarysReadAndOneCopy) {
  Start("standing");
  Reading r;
  r.key = Record(kStatic);
  ASSERT_GE(r.key, 1);
  r.size = VDSize(r.key);
  ASSERT_GT(r.size, 0);
  // The library fills its image's bytes; the 64 x 64 cells are read from the same buffer.
  r.buffer.assign(std::max<size_t>(size_t(r.size), size_t(kSide * kSide)), 0);
  QSurfaceDataProxy proxy;
  benchmark::RegisterBenchmark("three_d_tick", Tick, &r, &proxy)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
  benchmark::RegisterBenchmark("read_and_copy", ReadAndCopy, &r)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
  int argc = 2;
  char name[] = "vard99_three_d_bench";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char* argv[] = {name, interleave, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "three_d_tick", "read_and_copy", "3D tick / VDGetMatrix and one copy (goal 3)");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ThreeDTick, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing
