// The Lumbrack import of 200 patients, each with one examination of 5 measurements of
// 40 images of 2,304 bytes, into SQLite, as a ratio to reading the same source rows with
// bare pxlib (and the blob file whole) plus appending the same 1,000 blobs through
// platform/db, one post each as the import does. Goal: at most 2.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "harvel_home.h"
#include "paradox_records.h"
#include "maintenance/import/tests/earlier_source.h"
#include "maintenance/import/tfm_lumbrack.h"
#include "ratio_reporter.h"

namespace {

using platform::db::Value;
namespace fs = std::filesystem;

constexpr int kPatients = 200;
constexpr int kMeasures = 5;
constexpr int kImages = 40;
constexpr int kImageBytes = 2304;

using bench::Fail;

platform::db::Bytes Images(int seed) {
  platform::db::Bytes b(static_cast<size_t>(kImages) * kImageBytes, 0);
  for (size_t i = 0; i < b.size(); ++i)
    if ((i % kImageBytes) / 48 > 10 && (i % kImageBytes) / 48 < 38 && i % 48 > 12 && i % 48 < 36)
      b[i] = static_cast<uint8_t>((i * 13 + static_cast<size_t>(seed)) % 200 + 1);
  return b;
}

struct Fixture : bench::HarvelHome {
  Fixture() : HarvelHome("harvel_lumbrack_bench") {
    harvel::testing::EarlierSource s;
    s.videoColumns = false;
    for (int p = 1; p <= kPatients; ++p) {
      s.patients.push_back({{"NAME", Value("PATIENT" + std::to_string(p))},
                            {"FIRSTNAME", Value("Prénom")},
                            {"BIRTHDATE", Value(QDate(1950, 1, 1).addDays(p * 37))}});
      s.examinations.push_back({{"FK_PAT", Value(p)}, {"TYPE", Value("Bilan")}});
      for (int m = 0; m < kMeasures; ++m) {
        const int key = (p - 1) * kMeasures + m + 1;
        s.measurements.push_back({{"FK_EXA", Value(p)},
                                  {"FK_DAT", Value(key)},
                                  {"TYPE", Value(1)},
                                  {"NBIMAGE", Value(kImages)}});
        s.acquisitions.push_back({{"TypeAcq", Value(1)},
                                  {"NbImages", Value(kImages)},
                                  {"Frequence", Value(50)},
                                  {"DimImage", Value(kImageBytes)},
                                  {"Data", Value(Images(key))}});
      }
    }
    s.practice = {{{"NOM", Value("Cabinet")}}};
    source = home / "Lumbrack" / "BASE";
    std::string error;
    if (!harvel::testing::writeEarlierSource(source, s, &error)) Fail(error);
  }

  // The live tables as before any import.
  void Empty() { EmptyTables({"Patient", "Examen", "Bilan", "Mesure", "Data", "Path"}); }

  fs::path source;
};

Fixture& Source() {
  static Fixture f;
  return f;
}

void BM_LumbrackImport(benchmark::State& state) {
  Fixture& f = Source();
  for (auto _ : state) {
    state.PauseTiming();
    f.Empty();
    harvel::TfmLumbrack wizard(*f.data);
    wizard.setSourceFolder(f.source);
    state.ResumeTiming();
    wizard.btNextIntroClick();
    wizard.btNextUserClick();
    wizard.btNextImportClick();
    if (wizard.counters().measurements != kPatients * kMeasures) Fail("the import lost rows");
  }
}
BENCHMARK(BM_LumbrackImport)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BareReadAndInserts(benchmark::State& state) {
  Fixture& f = Source();
  std::vector<platform::db::Bytes> blobs;
  for (int key = 1; key <= kPatients * kMeasures; ++key) blobs.push_back(Images(key));
  for (auto _ : state) {
    state.PauseTiming();
    f.Empty();
    state.ResumeTiming();
    for (const char* table : {"Patient", "Examen", "Mesure", "Data", "Clefs"})
      benchmark::DoNotOptimize(bench::ReadParadoxRecords(f.source / (std::string(table) + ".DB")));
    std::ifstream mb(f.source / "Data.MB", std::ios::binary);
    const std::vector<char> blobFile{std::istreambuf_iterator<char>(mb), {}};
    benchmark::DoNotOptimize(blobFile.data());
    platform::db::Table t(f.data->DB);
    if (!t.open("Data")) Fail("no Data table");
    for (const auto& blob : blobs) {
      if (!t.append() || !t.postOrCancel(t.setValue("Data", Value(blob)))) Fail("append failed");
    }
  }
}
BENCHMARK(BM_BareReadAndInserts)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times, 3)) return 1;
  bench::PrintRatio(times, "BM_LumbrackImport", "BM_BareReadAndInserts",
                    "Lumbrack import / bare pxlib read + blob inserts (goal 2)");
  return 0;
}
