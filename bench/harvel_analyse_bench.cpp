// The analysis window's dated count (scan 1) over 20000 patients of 3 examinations of 3
// measurements each in SQLite, as a ratio to one SQL query that counts the same
// measurements by TYPE and by date.
#include <benchmark/benchmark.h>

#include "harvel_home.h"
#include "maintenance/tfm_analyse.h"
#include "ratio_reporter.h"

namespace {

using platform::db::Value;

constexpr int kPatients = 20000;
constexpr int kExaminations = 3;
constexpr int kMeasures = 3;
// Kinds are dealt by measurement number modulo 6. Numbers start at 1, so the first three
// measurements get D, P and C, and each kind ends with 180000 / 6 = 30000 rows.
constexpr const char* kKinds[] = {"S", "D", "P", "C", "W", "T"};

// A failed statement ends the process, so no benchmark runs on a partly filled database.
void Run(platform::db::Database& db, const std::string& sql, const std::vector<Value>& params) {
  if (!db.execute(sql, params).ok()) bench::Fail(db.lastError().c_str());
}

// A program folder whose database holds the patients, made once.
struct Fixture : bench::HarvelHome {
  Fixture() : HarvelHome("harvel_analyse_bench") {
    platform::db::Database& db = data->DB;
    // One transaction spans all 260000 inserts; without it SQLite would commit each row by itself.
    platform::db::Transaction transaction(db);
    int64_t exam = 0, measure = 0;
    for (int p = 1; p <= kPatients; ++p) {
      Run(db, "INSERT INTO \"Patient\" (\"PK_PAT\", \"NOM\", \"PRENOM\") VALUES (?, ?, ?)",
          {Value(int64_t{p}), Value("NOM" + std::to_string(p % 997)),
           Value("Prenom" + std::to_string(p))});
      for (int e = 0; e < kExaminations; ++e) {
        // Dates from 2005 to 2012, so that about half lie before the scan's date.
        const QDate date = QDate(2005, 1, 1).addDays((p * 7 + e * 400) % 2900);
        Run(db, "INSERT INTO \"Examen\" (\"PK_EXA\", \"FK_PAT\", \"DATE_EXA\") VALUES (?, ?, ?)",
            {Value(++exam), Value(int64_t{p}), Value(date)});
        for (int m = 0; m < kMeasures; ++m) {
          // A braced list is evaluated left to right, so measure is raised before it picks the
          // kind and fills FK_DAT.
          Run(db,
              "INSERT INTO \"Mesure\" (\"PK_MES\", \"FK_EXA\", \"TYPE\", \"FK_DAT\") VALUES (?, ?, "
              "?, ?)",
              {Value(++measure), Value(exam), Value(kKinds[measure % 6]), Value(measure)});
        }
      }
    }
    if (!transaction.commit().ok()) bench::Fail("the rows were not stored");
  }
};

// Built on the first call. Both benchmarks call it ahead of their loop, which keeps the filling
// out of the measured time.
Fixture& Stored() {
  static Fixture f;
  return f;
}

void BM_ScanCount(benchmark::State& state) {
  Fixture& f = Stored();
  harvel::TfmAnalyse window(*f.data);
  for (auto _ : state) {
    if (!window.btScan1Click(harvel::TfmAnalyse::kCount)) state.SkipWithError("scan failed");
  }
  // The total must reach 20000 x 3 x 3 = 180000, whichever side of the date a measurement falls
  // on; a scan that skipped rows would otherwise look fast.
  if (window.counts().totalSum() != kPatients * kExaminations * kMeasures)
    state.SkipWithError("not every measurement counted");
}
BENCHMARK(BM_ScanCount)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CountQuery(benchmark::State& state) {
  Fixture& f = Stored();
  // The date test yields 0 or 1, so grouping by it and by the 6 kinds returns at most 12 rows.
  const std::string sql =
      "SELECT m.\"TYPE\", e.\"DATE_EXA\" < ?, COUNT(*) FROM \"Mesure\" m JOIN \"Examen\" e ON "
      "e.\"PK_EXA\" = m.\"FK_EXA\" GROUP BY 1, 2";
  for (auto _ : state) {
    platform::db::ResultSet rows;
    // This date lies 1461 days after 2005-01-01, so offsets 0 to 1460 of the 2900 possible ones
    // fall before it.
    if (!f.data->DB.query(sql, {Value(QDate(2009, 1, 1))}, &rows).ok())
      state.SkipWithError("query failed");
    benchmark::DoNotOptimize(rows.rows.data());
  }
}
BENCHMARK(BM_CountQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  bench::PrintRatio(times, "BM_ScanCount", "BM_CountQuery",
                    "scan / bare count query (goal: at most 10)");
  return 0;
}
