// One tick of the 3D view's animation on a 64 x 64 image, made by the view's own routine
// (`SurfaceData::Tick`: the image read from the library, doubled, and the surface's
// points given their heights); against the floor of the library's read and one copy of
// the doubled image's bytes. Printed as "3D tick / VDGetMatrix and one copy = <ratio>"
// (goal 3).
//
// The read needs the started library and a recorded measurement, so the measurement
// runs inside one test of the program's fixture, on SQLite. Both go through the images of
// a recorded step in turn, each image different from the one before, so that the tick
// never finds its image unchanged.
#include <benchmark/benchmark.h>

#include <QSurfaceDataProxy>
#include <cstring>
#include <vector>

#include "footprint/surface_data.h"
#include "footprint/tests/footprint_fixture.h"
#include "ratio_reporter.h"
#include "shell/library_switches.h"

namespace vard99::testing {
namespace {

constexpr int kSide = 64;

struct Reading {
  int32_t key = 0;
  int32_t size = 0;
  int threshold = 0;
  std::vector<int> images;  // the images gone through, each different from the one before
  std::vector<uint8_t> buffer;
};

void Tick(benchmark::State& state, Reading* r, QSurfaceDataProxy* proxy) {
  surface::SurfaceData data;
  std::size_t next = 0;
  for (auto _ : state) {
    const int image = r->images[next];
    next = (next + 1) % r->images.size();
    benchmark::DoNotOptimize(
        data.Tick(r->key, image, 0, r->size, {kSide, kSide}, proxy, 0, r->threshold));
  }
}

void ReadAndCopy(benchmark::State& state, Reading* r) {
  std::vector<uint8_t> copy(size_t(4 * kSide * kSide));
  std::vector<uint8_t> source(copy.size(), 1);
  std::size_t next = 0;
  for (auto _ : state) {
    uint8_t* target = r->buffer.data();
    benchmark::DoNotOptimize(
        VDGetMatrix(r->key, static_cast<uint16_t>(r->images[next]), 0, &target));
    next = (next + 1) % r->images.size();
    std::memcpy(copy.data(), source.data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
}

// The images of the recording in order, leaving out each that repeats the one kept before
// (and the last ones when they repeat the first, which follows them).
std::vector<int> DifferingImages(const Reading& r, int count) {
  std::vector<int> kept;
  std::vector<std::vector<uint8_t>> keptBytes;
  std::vector<uint8_t> bytes(r.buffer.size());
  for (int image = 1; image <= count; ++image) {
    uint8_t* target = bytes.data();
    if (VDGetMatrix(r.key, static_cast<uint16_t>(image), 0, &target) < 0) continue;
    if (!keptBytes.empty() && bytes == keptBytes.back()) continue;
    kept.push_back(image);
    keptBytes.push_back(bytes);
  }
  while (kept.size() > 1 && keptBytes.back() == keptBytes.front()) {
    kept.pop_back();
    keptBytes.pop_back();
  }
  return kept;
}

using ThreeDTick = FootprintTest;

TEST_P(ThreeDTick, AgainstTheLibrarysReadAndOneCopy) {
  Start("step");
  Reading r;
  Load(1, kDynamic, 'D');
  const TMesureSlot& slot = model_->Slot(1);
  r.key = slot.AcqKey;
  r.size = VDSize(r.key);
  ASSERT_GT(r.size, 0);
  r.threshold = LibrarySwitches::Get(LibrarySwitch::Threshold);
  // The library fills its image's bytes; the 64 x 64 cells are read from the same buffer.
  r.buffer.assign(std::max<size_t>(size_t(r.size), size_t(kSide * kSide)), 0);
  r.images = DifferingImages(r, slot.ImageCount);
  ASSERT_GE(r.images.size(), 2u) << "a step changes from image to image";
  QSurfaceDataProxy proxy;
  benchmark::RegisterBenchmark("three_d_tick", Tick, &r, &proxy)
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(1.0);
  benchmark::RegisterBenchmark("read_and_copy", ReadAndCopy, &r)
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(1.0);
  int argc = 2;
  char name[] = "vard99_three_d_bench";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char* argv[] = {name, interleave, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "three_d_tick", "read_and_copy",
                    "3D tick / VDGetMatrix and one copy (goal 3)");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ThreeDTick, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing
