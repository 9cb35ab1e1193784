// One compression run of Harvel over 1000 acquisitions of 40 images of the standing
// plate (48 x 48 sensors) stored uncompressed in SQLite, as a ratio to a bare zlib
// compression (level 6) of the same 1000 blobs in memory.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "harvel_home.h"
#include "maintenance/tfm_compress.h"
#include "ratio_reporter.h"
#include "simulators/pressure_images.h"

namespace {

using platform::db::Value;

constexpr int kAcquisitions = 1000;
constexpr int kImages = 40;
constexpr int kSide = 48;
constexpr int kDim = kSide * kSide;  // 2304 bytes per image

std::vector<uint8_t> StandingRecording(int first) {
  std::vector<uint8_t> images;
  images.reserve(std::size_t{kImages} * kDim);
  for (int k = 0; k < kImages; ++k) {
    const auto image = simulators::StandingFeetImage(kSide, kSide, first + k);
    images.insert(images.end(), image.begin(), image.end());
  }
  return images;
}

using bench::Check;

// A program folder whose database holds the 1000 acquisitions, made once.
struct Fixture : bench::HarvelHome {
  Fixture() : HarvelHome("harvel_compress_bench") {
    for (int i = 0; i < kAcquisitions; ++i) blobs.push_back(StandingRecording(i * 7));
    platform::db::Table t(data->DB);
    platform::db::Transaction transaction(data->DB);
    if (!t.open("Data")) bench::Fail("no Data table");
    for (const auto& blob : blobs) {
      Check(t.append(), "append failed");
      Check(t.setValue("TypeAcq", Value(int64_t{2})), "append failed");
      Check(t.setValue("NbImages", Value(int64_t{kImages})), "append failed");
      Check(t.setValue("DimImage", Value(int64_t{kDim})), "append failed");
      Check(t.setValue("Data", Value(blob)), "append failed");
      if (!t.post()) bench::Fail("append failed");
      keys.push_back(t.lastInsertId());
    }
    Check(transaction.commit(), "the rows were not stored");
  }

  // Puts every row back as it was stored, uncompressed.
  void Restore() {
    platform::db::Transaction transaction(data->DB);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      Check(data->DB.execute(
                "UPDATE \"Data\" SET \"Data\" = ?, \"Zipped\" = NULL WHERE \"ID_Acq\" = ?",
                {Value(blobs[i]), Value(keys[i])}),
            "a row was not put back");
    }
    Check(transaction.commit(), "the rows were not put back");
  }

  std::vector<std::vector<uint8_t>> blobs;
  std::vector<int64_t> keys;
};

Fixture& Stored() {
  static Fixture f;
  return f;
}

void BM_CompressionRun(benchmark::State& state) {
  Fixture& f = Stored();
  for (auto _ : state) {
    state.PauseTiming();
    f.Restore();
    harvel::TfmCompress window(*f.data);
    state.ResumeTiming();
    window.KompressClick();
  }
}
BENCHMARK(BM_CompressionRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareCompress(benchmark::State& state) {
  Fixture& f = Stored();
  for (auto _ : state) {
    for (const auto& blob : f.blobs) {
      std::vector<uint8_t> out(compressBound(static_cast<uLong>(blob.size())));
      uLongf size = static_cast<uLongf>(out.size());
      if (compress2(out.data(), &size, blob.data(), static_cast<uLong>(blob.size()), 6) != Z_OK)
        state.SkipWithError("compress failed");
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_BareCompress)->Unit(benchmark::kMillisecond)->Iterations(3);

// A second run finds every row compressed already: what is left is the walk over the rows
// and the window that follows it.
void BM_NothingToCompress(benchmark::State& state) {
  Fixture& f = Stored();
  harvel::TfmCompress first(*f.data);
  first.KompressClick();
  for (auto _ : state) {
    harvel::TfmCompress window(*f.data);
    window.KompressClick();
  }
}
BENCHMARK(BM_NothingToCompress)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor of that run: one query reading the columns it walks.
void BM_BareRowsQuery(benchmark::State& state) {
  Fixture& f = Stored();
  for (auto _ : state) {
    platform::db::ResultSet rows;
    Check(f.data->DB.query("SELECT \"ID_Acq\", \"NbImages\", \"DimImage\", \"Zipped\", "
                           "\"TypeAcq\" FROM \"Data\" ORDER BY \"ID_Acq\"",
                           {}, &rows),
          "the rows were not read");
    benchmark::DoNotOptimize(rows.rows.data());
  }
}
BENCHMARK(BM_BareRowsQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  bench::PrintRatio(times, "BM_CompressionRun", "BM_BareCompress",
                    "compression run / bare compress2 (goal: at most 2)");
  bench::PrintRatio(times, "BM_NothingToCompress", "BM_BareRowsQuery",
                    "run with nothing to compress / bare query of the rows (goal: at most 2)");
  return 0;
}
