// The merge of a database of this system of 500 patients, each with one examination of 4
// coupled measurements of 40 images of 2,304 bytes with their posture rows, into SQLite,
// as a ratio to reading the same source tables with bare pxlib (and the blob file whole)
// plus appending the same 2,000 acquisition and 2,000 posture rows through platform/db,
// one post each as the merge does. Goal: at most 2.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "harvel_import_run.h"
#include "maintenance/import/tests/merge_source.h"
#include "maintenance/import/tfm_db_import.h"
#include "ratio_reporter.h"

namespace {

using platform::db::Value;
namespace fs = std::filesystem;

constexpr int kPatients = 500;
constexpr int kMeasures = 4;
constexpr int kImages = bench::kSourceImages;
constexpr int kImageBytes = bench::kSourceImageBytes;

using bench::Fail;
using bench::SourceImages;

struct Fixture : bench::HarvelHome {
  Fixture() : HarvelHome("harvel_merge_bench") {
    harvel::testing::MergeSource s;
    // The single user row, which every patient below refers to through FK_USE 1.
    s.rows["Users"] = {{{"NOM", Value("DUPONT")}}};
    for (int p = 1; p <= kPatients; ++p) {
      s.rows["Patient"].push_back({{"NOM", Value("PATIENT" + std::to_string(p))},
                                   {"PRENOM", Value("Prénom")},
                                   {"BIRTHDT", Value(QDate(1950, 1, 1).addDays(p * 37))},
                                   {"FK_USE", Value(1)}});
      s.rows["Examen"].push_back({{"FK_PAT", Value(p)}, {"INTITULE", Value("Bilan")}});
      for (int m = 0; m < kMeasures; ++m) {
        // With 4 measurements per patient, patient 2 starts at 5 and patient 500 ends at 499 x 4 +
        // 3 + 1 = 2000. One number serves as FK_DAT, as VP and as the image seed.
        const int key = (p - 1) * kMeasures + m + 1;
        s.rows["Mesure"].push_back({{"FK_EXA", Value(p)},
                                    {"FK_DAT", Value(key)},
                                    {"TYPE", Value("C")},
                                    {"NBIMAGE", Value(kImages)}});
        // FK_DAT and VP both hold this row's position in its table, counted from 1. That works
        // because one Mesure, one Data and one Posturo row are pushed in each pass; an extra or
        // skipped push in one table would shift all later links.
        s.rows["Data"].push_back({{"TypeAcq", Value(5)},
                                  {"NbImages", Value(kImages)},
                                  {"Frequence", Value(50)},
                                  {"DimImage", Value(kImageBytes)},
                                  {"VP", Value(key)},
                                  {"Data", Value(SourceImages(key))}});
        s.rows["Posturo"].push_back({{"CodeType", Value("COUPLE")}, {"Frequence", Value(50)}});
      }
    }
    source = home / "Autre" / "BASE";
    std::string error;
    if (!harvel::testing::writeMergeSource(source, s, &error)) Fail(error);
  }

  // The live tables as before any merge.
  void Empty() { EmptyTables({"Patient", "Examen", "Mesure", "Data", "Posturo"}); }

  // Shared by both benchmarks: the merge takes it as its source folder, and the floor reads the
  // tables and Data.MB from it.
  fs::path source;
};

void BM_Merge(benchmark::State& state) {
  // The check covers the measurement counter alone, which must be 500 x 4 = 2000; the Data and
  // Posturo rows are not counted here.
  bench::TimeImport<harvel::TfmDbImport>(state, bench::Once<Fixture>(), kPatients * kMeasures,
                                         "the merge lost rows", [](harvel::TfmDbImport& wizard) {
                                           // This wizard is walked through two pages, and their
                                           // order matters: the introduction is left before the
                                           // import page is.
                                           wizard.btNextIntroClick();
                                           wizard.btNextImportClick();
                                         });
}
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BareReadAndInserts(benchmark::State& state) {
  Fixture& f = bench::Once<Fixture>();
  // All 2000 blobs of 92160 bytes stay in memory for the whole benchmark, about 184 MB, so that
  // generating them does not enter the timed part.
  std::vector<platform::db::Bytes> blobs;
  for (int key = 1; key <= kPatients * kMeasures; ++key) blobs.push_back(SourceImages(key));
  // Five source tables are read. Users is left out, since its single row would add next to nothing
  // to the floor.
  bench::TimeFloor(state, f, {"Patient", "Examen", "Mesure", "Data", "Posturo"}, [&] {
    // Two table objects keep both tables open side by side, so the loop can alternate between them
    // without reopening either.
    platform::db::Table data(f.data->DB);
    platform::db::Table posturo(f.data->DB);
    if (!data.open("Data") || !posturo.open("Posturo")) Fail("no Data or Posturo table");
    for (const auto& blob : blobs) {
      // The chain stops at the first failure. For each blob a Posturo row is posted first, then
      // its Data row, and each gets one column only, so the floor carries no cost for filling the
      // others.
      if (!posturo.append() ||
          !posturo.postOrCancel(posturo.setValue("CodeType", Value("COUPLE"))) || !data.append() ||
          !data.postOrCancel(data.setValue("Data", Value(blob))))
        Fail("append failed");
    }
  });
}
BENCHMARK(BM_BareReadAndInserts)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  // When the run fails, the program returns 1 and prints no ratio.
  if (!bench::RunAll(&argc, argv, &times, 3)) return 1;
  bench::PrintRatio(times, "BM_Merge", "BM_BareReadAndInserts",
                    "Merge of a database / bare pxlib read + row inserts (goal 2)");
  return 0;
}
