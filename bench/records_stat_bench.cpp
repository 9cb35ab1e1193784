// The Statistics window on practices of 10,000 and 100,000 patients (records_practice.h):
// made, counted by pathology (kind 0) or shoe size (kind 1, the sizes already normal),
// its counts, series and list filled, unshown, and freed, as a ratio to the bare
// statements it must run, read to the end, in the same run: the three counts and the
// kind's grouped count (kind 1: and every size read). SQLite always; PostgreSQL when the
// test server is configured (VARD_PG_*).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/query_model.h"
#include "platform/prompt.h"
#include "ratio_reporter.h"
#include "records/tfm_stat.h"
#include "records_practice.h"

namespace {

namespace db = platform::db;

constexpr int kSizes[] = {10000, 100000};

struct Case {
  db::Engine engine;
  int size;
  int kind;
};

void StatWindow(benchmark::State& state, Case c) {
  bench::RecordsPractice* p = bench::PracticeOf(c.engine, c.size);
  if (p == nullptr) {
    state.SkipWithError("engine not configured");
    return;
  }
  for (auto _ : state) {
    vard99::TfmStat stat(p->config, *p->data);
    if (!stat.Prepare(c.kind)) bench::RecordsPractice::Fail("not counted");
    if (stat.Patients() != c.size - 1 || stat.Values().empty() ||
        stat.Counts(vard99::stat_counts::kAll).rowCount() == 0)
      bench::RecordsPractice::Fail("not filled");
  }
}

// The statements the window runs, bare.
void StatStatements(benchmark::State& state, Case c) {
  bench::RecordsPractice* p = bench::PracticeOf(c.engine, c.size);
  if (p == nullptr) {
    state.SkipWithError("engine not configured");
    return;
  }
  db::Database& base = p->fresh->db();
  std::vector<db::Value> sizes;
  for (int size = 35; size < 47; ++size) sizes.emplace_back(std::to_string(size));
  std::string in = "?";
  for (size_t i = 1; i < sizes.size(); ++i) in += ", ?";
  const std::string grouped =
      c.kind == 0
          ? "SELECT \"Path\".\"NOM\" AS \"Item\", COUNT(*) AS \"Cpt\" FROM (SELECT DISTINCT "
            "\"Path\".\"PK_PTH\" AS \"Ref\", \"Examen\".\"FK_PAT\" AS \"Pat\" FROM \"Examen\" "
            "INNER JOIN \"Path\" ON \"Examen\".\"FK_PTH\" = \"Path\".\"PK_PTH\" INNER JOIN "
            "\"Patient\" ON \"Examen\".\"FK_PAT\" = \"Patient\".\"PK_PAT\" WHERE 1 = 1) "
            "\"Buffer\" INNER JOIN \"Path\" ON \"Path\".\"PK_PTH\" = \"Buffer\".\"Ref\" GROUP BY "
            "\"Path\".\"NOM\" ORDER BY \"Path\".\"NOM\""
          : "SELECT \"POINTURE\" AS \"Item\", COUNT(*) AS \"Cpt\" FROM \"Patient\" WHERE "
            "\"POINTURE\" IN (" +
                in + ") GROUP BY \"POINTURE\" ORDER BY \"POINTURE\"";
  const std::vector<db::Value> groupedParams = c.kind == 0 ? std::vector<db::Value>{} : sizes;
  for (auto _ : state) {
    for (const char* counted :
         {"SELECT COUNT(*) FROM \"Patient\"", "SELECT COUNT(*) FROM \"Examen\"",
          "SELECT COUNT(*) FROM \"Mesure\""})
      benchmark::DoNotOptimize(bench::RecordsPractice::Read(base, counted));
    if (c.kind == 1)
      benchmark::DoNotOptimize(
          bench::RecordsPractice::Read(base, "SELECT \"PK_PAT\", \"POINTURE\" FROM \"Patient\""));
    const db::ResultSet rows = bench::RecordsPractice::Read(base, grouped, groupedParams);
    if (rows.rows.empty()) bench::RecordsPractice::Fail("no groups");
    benchmark::DoNotOptimize(rows);
  }
}

std::string Name(const char* what, db::Engine engine, int size, int kind) {
  return std::string(what) + "/" + schema::engineName(engine) + "/" + std::to_string(size) +
         "/kind" + std::to_string(kind);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::ScriptedResponder prompts;  // nothing may wait for a person
  platform::setResponderForTests(&prompts);
  constexpr db::Engine kEngines[] = {db::Engine::Sqlite, db::Engine::Postgres};
  for (db::Engine engine : kEngines)
    for (int size : kSizes)
      for (int kind : {0, 1}) {
        benchmark::RegisterBenchmark(Name("StatWindow", engine, size, kind).c_str(), StatWindow,
                                     Case{engine, size, kind})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("StatStatements", engine, size, kind).c_str(),
                                     StatStatements, Case{engine, size, kind})
            ->Unit(benchmark::kMillisecond);
      }
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  // Goal: at most 2 at both sizes, on each engine.
  for (db::Engine engine : kEngines)
    for (int size : kSizes)
      for (int kind : {0, 1}) {
        const std::string label = std::string("statistics window / its statements (") +
                                  schema::engineName(engine) + ", " + std::to_string(size) +
                                  " patients, kind " + std::to_string(kind) + ")";
        bench::PrintRatio(times, Name("StatWindow", engine, size, kind).c_str(),
                          Name("StatStatements", engine, size, kind).c_str(), label.c_str());
      }
  std::fflush(stdout);
  platform::setResponderForTests(nullptr);
  return 0;
}
