// The runs of the import benchmarks: the stored images a written source holds, one timed
// import through a wizard's pages, and the floor it is measured against (the source read
// with bare pxlib and the blob file whole, then the wanted inserts).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "harvel_home.h"
#include "paradox_records.h"
#include "platform/db/value.h"

namespace bench {

constexpr int kSourceImages = 40;
constexpr int kSourceImageBytes = 2304;

// The images of one acquisition: a plate's contact patch, varied by `seed`.
inline platform::db::Bytes SourceImages(int seed) {
  platform::db::Bytes b(static_cast<size_t>(kSourceImages) * kSourceImageBytes, 0);
  for (size_t i = 0; i < b.size(); ++i)
    if ((i % kSourceImageBytes) / 48 > 10 && (i % kSourceImageBytes) / 48 < 38 && i % 48 > 12 &&
        i % 48 < 36)
      b[i] = static_cast<uint8_t>((i * 13 + static_cast<size_t>(seed)) % 200 + 1);
  return b;
}

// The fixture of a benchmark, written once for all its runs.
template <class Fixture>
Fixture& Once() {
  static Fixture f;
  return f;
}

// Each iteration empties the live tables and sets a new wizard on the source untimed, then
// times `pages` walking it; fails with `lost` unless it brings `measurements`.
template <class Wizard, class Fixture, class Pages>
void TimeImport(benchmark::State& state, Fixture& f, int measurements, const char* lost,
                Pages pages) {
  for (auto _ : state) {
    state.PauseTiming();
    f.Empty();
    Wizard wizard(*f.data);
    wizard.setSourceFolder(f.source);
    state.ResumeTiming();
    pages(wizard);
    if (wizard.counters().measurements != measurements) Fail(lost);
  }
}

// Each iteration empties the live tables untimed, then times reading the source `tables`
// with bare pxlib and its blob file whole, and `inserts`.
template <class Fixture, class Inserts>
void TimeFloor(benchmark::State& state, Fixture& f, std::initializer_list<const char*> tables,
               Inserts inserts) {
  for (auto _ : state) {
    state.PauseTiming();
    f.Empty();
    state.ResumeTiming();
    for (const char* table : tables)
      benchmark::DoNotOptimize(ReadParadoxRecords(f.source / (std::string(table) + ".DB")));
    std::ifstream mb(f.source / "Data.MB", std::ios::binary);
    const std::vector<char> blobFile{std::istreambuf_iterator<char>(mb), {}};
    benchmark::DoNotOptimize(blobFile.data());
    inserts();
  }
}

}  // namespace bench
