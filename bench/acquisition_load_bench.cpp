// Loading a compressed two-feet acquisition of 400 images of 64 x 64 from the Data
// table, as a ratio to a bare zlib inflate of the same blob.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "acquisition/acquisition.h"
#include "maintenance/schema/test_database.h"
#include "platform/db/table.h"

namespace {

constexpr int kModel = 14;  // 64 x 64
constexpr int kSide = 64;
constexpr int kImages = 400;

// A footprint in each half: an ellipse whose load rises and falls over the step, with
// a little sensor noise.
std::vector<uint8_t> Recording() {
  std::vector<uint8_t> images(std::size_t{kImages + 2} * kSide * kSide, 0);
  uint32_t noise = 12345;
  for (int k = 0; k < kImages; ++k) {
    const bool left = k < kImages / 2;
    const double phase = std::sin(3.14159 * (k % (kImages / 2)) / (kImages / 2));
    const double cx = left ? 18 : 46, cy = 32;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const double r = std::pow((x - cx) / 9.0, 2) + std::pow((y - cy) / 24.0, 2);
        if (r >= 1) continue;
        noise = noise * 1103515245 + 12345;
        const double v = 240 * (1 - r) * phase + (noise >> 28);
        images[(std::size_t(k) * kSide + y) * kSide + x] = static_cast<uint8_t>(std::min(v, 255.0));
      }
    }
  }
  return images;
}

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
    data->open("Data");
    posturo->open("Posturo");
    plates->open("Plates");
    vardbox::TAcqui a;
    a.Plate.LoadById(kModel, *plates);
    a.TypeAcq = vardbox::TAcqType::TwoFeet;
    a.NbImages = kImages;
    a.DimImage = a.Plate.SensorCount;
    a.Frequence = 100;
    a.Images = Recording();
    key = a.AppendToDB(*data);
    data->findKey({platform::db::Value(key)});
    blob = data->field("Data").asBytes();
    rawSize = a.Images.size();
  }
  std::unique_ptr<schema::TestDatabase> database;
  std::unique_ptr<platform::db::Table> data, posturo, plates;
  int32_t key = -1;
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
    if (n != kImages) state.SkipWithError("the load failed");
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

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  bench::PrintRatio(times, "BM_LoadFromDB", "BM_BareInflate",
                    "load / bare inflate (goal: at most 1.5)");
  return 0;
}
