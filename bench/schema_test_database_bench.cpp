// What a test's database costs: one made by building the schema and the shipped rows,
// against a copy of the run's template (a file copy on SQLite, a database made from the
// template on PostgreSQL), against an empty one, each made and removed again. SQLite
// always; PostgreSQL when the test server is configured (VARD_PG_*).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "maintenance/schema/test_database.h"
#include "ratio_reporter.h"

namespace {

using platform::db::Engine;

QTemporaryDir* templates = nullptr;

void Make(benchmark::State& state, Engine engine, bool withSchema, bool fromTemplate) {
  if (fromTemplate)
    ::setenv(schema::kTestTemplatesVariable, templates->path().toStdString().c_str(), 1);
  else
    ::unsetenv(schema::kTestTemplatesVariable);
  for (auto _ : state) {
    std::string why;
    auto made = schema::TestDatabase::create(engine, withSchema, &why);
    if (!made) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
}

void BM_Empty(benchmark::State& s, Engine e) { Make(s, e, false, false); }
void BM_Built(benchmark::State& s, Engine e) { Make(s, e, true, false); }
void BM_Copied(benchmark::State& s, Engine e) { Make(s, e, true, true); }

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir folder;
  templates = &folder;
  std::string why;
  if (!schema::makeTestTemplates(folder.path().toStdString(), &why)) {
    std::fprintf(stderr, "templates: %s\n", why.c_str());
    return 1;
  }
  for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
    if (e == Engine::Postgres && !schema::postgresConfigured()) continue;
    const std::string n = schema::engineName(e);
    benchmark::RegisterBenchmark(("Empty/" + n).c_str(), BM_Empty, e)->Iterations(10);
    benchmark::RegisterBenchmark(("Built/" + n).c_str(), BM_Built, e)->Iterations(10);
    benchmark::RegisterBenchmark(("Copied/" + n).c_str(), BM_Copied, e)->Iterations(10);
  }
  bench::Times times;
  const bool ran = bench::RunAll(&argc, argv, &times, 3);
  schema::removeTestTemplates(folder.path().toStdString());
  if (!ran) return 1;
  for (const char* n : {"SQLite", "PostgreSQL"}) {
    const std::string built = std::string("Built/") + n, copied = std::string("Copied/") + n,
                      empty = std::string("Empty/") + n;
    bench::PrintRatio(times, built.c_str(), empty.c_str(),
                      (std::string(n) + ": built database / empty one").c_str());
    bench::PrintRatio(times, copied.c_str(), empty.c_str(),
                      (std::string(n) + ": copied database / empty one").c_str());
  }
  return 0;
}
