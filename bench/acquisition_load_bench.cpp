// Loading the compressed two-feet step of two_feet_step.h from the Data table, as a
// ratio to a bare zlib inflate of the same blob; and the load of a damaged record of the
// same header (a blob that would inflate far past it), as a ratio to the good load.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "acquisition/acquisition.h"
#include "maintenance/schema/test_database.h"
#include "platform/db/table.h"
#include "two_feet_step.h"

namespace {

// The database with one stored acquisition, made once.
struct Fixture {
  Fixture() {
    std::string whyNot;
    database = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &whyNot);
    if (!database) {
      std::fprintf(stderr, "no database: %s\n", whyNot.c_str());
      std::exit(1);
    }
    data = std::make_unique<platform::db::Table>(database->db());
    posturo = std::make_unique<platform::db::Table>(database->db());
    plates = std::make_unique<platform::db::Table>(database->db());
    if (!data->open("Data") || !posturo->open("Posturo") || !plates->open("Plates")) {
      std::fprintf(stderr, "the tables did not open\n");
      std::exit(1);
    }
    vardbox::TAcqui a;
    a.Plate.LoadById(vardbox::CodeOf(vardbox::TPlateModel::Melkax), *plates);  // 64 x 64
    bench::RecordTwoFeetStep(a);
    key = a.AppendToDB(*data);
    data->findKey({platform::db::Value(key)});
    blob = data->field("Data").asBytes();
    rawSize = a.Images.size();
    // The same header over zeros sixteen times the record's size.
    damagedKey = a.AppendToDB(*data);
    std::vector<uint8_t> zeros(rawSize * 16, 0);
    uLongf bombSize = compressBound(static_cast<uLong>(zeros.size()));
    std::vector<uint8_t> bomb(bombSize);
    compress(bomb.data(), &bombSize, zeros.data(), static_cast<uLong>(zeros.size()));
    bomb.resize(bombSize);
    data->findKey({platform::db::Value(damagedKey)});
    if (!data->edit() || !data->postOrCancel(data->setValue("Data", platform::db::Value(bomb)))) {
      std::fprintf(stderr, "the damaged record was not stored\n");
      std::exit(1);
    }
  }
  std::unique_ptr<schema::TestDatabase> database;
  std::unique_ptr<platform::db::Table> data, posturo, plates;
  int32_t key = -1;
  int32_t damagedKey = -1;
  std::vector<uint8_t> blob;
  std::size_t rawSize = 0;
};

Fixture& Stored() {
  static Fixture f;
  return f;
}

void BM_LoadFromDB(benchmark::State& state) {
  Fixture& f = Stored();
  vardbox::TAcqui a;
  vardbox::TThreadTiming thread;
  for (auto _ : state) {
    const int32_t n = a.LoadFromDB(f.key, *f.data, *f.plates, *f.posturo, thread);
    if (n != bench::kStepImages) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(a.Images.data());
  }
  state.counters["blob bytes"] = static_cast<double>(f.blob.size());
}
BENCHMARK(BM_LoadFromDB)->Unit(benchmark::kMicrosecond);

void BM_BareInflate(benchmark::State& state) {
  Fixture& f = Stored();
  for (auto _ : state) {
    std::vector<uint8_t> out(f.rawSize);
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &size, f.blob.data(), static_cast<uLong>(f.blob.size())) != Z_OK)
      state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BareInflate)->Unit(benchmark::kMicrosecond);

// Each load by another acquisition object, so that none knows the record failed before.
void BM_DamagedLoadFromDB(benchmark::State& state) {
  Fixture& f = Stored();
  vardbox::TThreadTiming thread;
  for (auto _ : state) {
    vardbox::TAcqui a;
    const int32_t n = a.LoadFromDB(f.damagedKey, *f.data, *f.plates, *f.posturo, thread);
    if (n != vardbox::kLoadDamaged) state.SkipWithError("the damaged record loaded");
  }
}
BENCHMARK(BM_DamagedLoadFromDB)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  bench::PrintRatio(times, "BM_LoadFromDB", "BM_BareInflate",
                    "load / bare inflate (median of 5, goal: at most 1.2)");
  bench::PrintRatio(times, "BM_DamagedLoadFromDB", "BM_LoadFromDB",
                    "damaged load / good load of the same header (bounded: near 1)");
  return 0;
}
