// The Lumbrack import of 200 patients, each with one examination of 5 measurements of
// 40 images of 2,304 bytes, into SQLite, as a ratio to reading the same source rows with
// bare pxlib (and the blob file whole) plus appending the same 1,000 blobs through
// platform/db, one post each as the import does. Goal: at most 2.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "harvel_import_run.h"
#include "maintenance/import/tests/earlier_source.h"
#include "maintenance/import/tfm_lumbrack.h"
#include "ratio_reporter.h"

namespace {

using platform::db::Value;
namespace fs = std::filesystem;

constexpr int kPatients = 200;
constexpr int kMeasures = 5;
constexpr int kImages = bench::kSourceImages;
constexpr int kImageBytes = bench::kSourceImageBytes;

using bench::Fail;
using bench::SourceImages;

struct Fixture : bench::HarvelHome {
  Fixture() : HarvelHome("harvel_lumbrack_bench") {
    harvel::testing::EarlierSource s;
    s.videoColumns = false;
    for (int p = 1; p <= kPatients; ++p) {
      // Birth dates step by 37 days, from 7 February 1950 for patient 1 to 6 April 1970 for
      // patient 200.
      s.patients.push_back({{"NAME", Value("PATIENT" + std::to_string(p))},
                            {"FIRSTNAME", Value("Prénom")},
                            {"BIRTHDATE", Value(QDate(1950, 1, 1).addDays(p * 37))}});
      // The rows are given no key of their own. The links rest on position: examination p belongs
      // to the patient pushed p-th, so both must be pushed once per pass and in the same order.
      s.examinations.push_back({{"FK_PAT", Value(p)}, {"TYPE", Value("Bilan")}});
      for (int m = 0; m < kMeasures; ++m) {
        // Numbers run on across patients from 1: patient 2 starts at 6 and patient 200 ends at 199
        // x 5 + 4 + 1 = 1000. The number links the measurement to its acquisition and also seeds
        // the images.
        const int key = (p - 1) * kMeasures + m + 1;
        s.measurements.push_back({{"FK_EXA", Value(p)},
                                  {"FK_DAT", Value(key)},
                                  {"TYPE", Value(1)},
                                  {"NBIMAGE", Value(kImages)}});
        // Each blob holds 40 x 2304 = 92160 bytes, so the 1000 acquisitions carry about 92 MB.
        s.acquisitions.push_back({{"TypeAcq", Value(1)},
                                  {"NbImages", Value(kImages)},
                                  {"Frequence", Value(50)},
                                  {"DimImage", Value(kImageBytes)},
                                  {"Data", Value(SourceImages(key))}});
      }
    }
    s.practice = {{{"NOM", Value("Cabinet")}}};
    source = home / "Lumbrack" / "BASE";
    std::string error;
    if (!harvel::testing::writeEarlierSource(source, s, &error)) Fail(error);
  }

  // The live tables as before any import.
  void Empty() { EmptyTables({"Patient", "Examen", "Bilan", "Mesure", "Data", "Path"}); }

  // The folder the wizard is pointed at and from which the floor reads the .DB tables and Data.MB.
  // It lies inside the temporary home.
  fs::path source;
};

void BM_LumbrackImport(benchmark::State& state) {
  // The handlers are called directly, in page order. A run that does not report 200 x 5 = 1000
  // measurements ends the process.
  bench::TimeImport<harvel::TfmLumbrack>(state, bench::Once<Fixture>(), kPatients * kMeasures,
                                         "the import lost rows", [](harvel::TfmLumbrack& wizard) {
                                           wizard.btNextIntroClick();
                                           wizard.btNextUserClick();
                                           wizard.btNextImportClick();
                                         });
}
BENCHMARK(BM_LumbrackImport)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BareReadAndInserts(benchmark::State& state) {
  Fixture& f = bench::Once<Fixture>();
  std::vector<platform::db::Bytes> blobs;
  // The seeds are the fixture's acquisition numbers, so these are the same bytes as in the source.
  // They are built before the loop, so only their storage is timed.
  for (int key = 1; key <= kPatients * kMeasures; ++key) blobs.push_back(SourceImages(key));
  bench::TimeFloor(state, f, {"Patient", "Examen", "Mesure", "Data", "Clefs"}, [&] {
    // The lambda runs inside the timed part, after the tables are emptied, so opening the table
    // counts towards the floor once per iteration.
    platform::db::Table t(f.data->DB);
    if (!t.open("Data")) Fail("no Data table");
    for (const auto& blob : blobs) {
      // Only the blob column is filled. The status of setValue goes straight into postOrCancel, so
      // a failed assignment and a failed post both end the process here.
      if (!t.append() || !t.postOrCancel(t.setValue("Data", Value(blob)))) Fail("append failed");
    }
  });
}
BENCHMARK(BM_BareReadAndInserts)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times, 3)) return 1;
  // The two strings must match the function names registered with BENCHMARK; renaming a function
  // means changing its string too.
  bench::PrintRatio(times, "BM_LumbrackImport", "BM_BareReadAndInserts",
                    "Lumbrack import / bare pxlib read + blob inserts (goal 2)");
  return 0;
}
