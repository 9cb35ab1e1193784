// A practice's years of measurements: the practices of 1 000, 10 000 and 100 000 rows
// (practice_templates.h: made once in the build folder, copied for each run) with one real
// two-feet step added. Per engine and size: the load by key over a keyed SELECT of the row
// plus its inflate, findKey over one indexed query of the same row, and the opening of a
// cursor on Data and its count over the same at 1 000 rows. SQLite always; PostgreSQL
// when the test server is configured (VARD_PG_*).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "maintenance/schema/test_database.h"
#include "practice_templates.h"
#include "platform/db/table.h"
#include "ratio_reporter.h"
#include "two_feet_step.h"

namespace {

namespace db = platform::db;
namespace fs = std::filesystem;

void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// One size's practice on one engine, copied from its template, with the step added.
struct Practice {
  Practice(db::Engine engine, int rows) {
    const fs::path templates = bench::PracticeTemplates(rows);
    if (templates.empty()) Fail("no practice of " + std::to_string(rows));
    std::string why;
    {
      const bench::PracticeCopies copies(templates);
      fresh = schema::TestDatabase::create(engine, true, &why);
    }
    if (!fresh) {
      std::fprintf(stderr, "%s: %s\n", schema::engineName(engine), why.c_str());
      return;
    }
    db::Database& base = fresh->db();
    data = std::make_unique<db::Table>(base);
    plates = std::make_unique<db::Table>(base);
    posturo = std::make_unique<db::Table>(base);
    if (!data->open("Data") || !plates->open("Plates") || !posturo->open("Posturo"))
      Fail("the tables did not open");
    vardbox::TAcqui a;
    a.Plate.LoadById(vardbox::CodeOf(vardbox::TPlateModel::Melkax), *plates);  // 64 x 64
    bench::RecordTwoFeetStep(a);
    key = a.AppendToDB(*data);
    if (key <= 0 || !data->findKey({db::Value(key)})) Fail("the step was not stored");
    blob = data->field("Data").asBytes();
    rawSize = static_cast<size_t>(data->field("NbImages").asInt() + 2) *
              static_cast<size_t>(data->field("DimImage").asInt());
  }
  std::unique_ptr<schema::TestDatabase> fresh;
  std::unique_ptr<db::Table> data, plates, posturo;
  int32_t key = 0;
  std::vector<uint8_t> blob;
  size_t rawSize = 0;
};

struct Case {
  db::Engine engine;
  int rows;
};

// The practice of the case, made at its first use; null when the engine is not there.
Practice* PracticeOf(const Case& c) {
  static std::map<std::pair<int, int>, std::unique_ptr<Practice>> practices;
  auto& p = practices[{static_cast<int>(c.engine), c.rows}];
  if (!p) p = std::make_unique<Practice>(c.engine, c.rows);
  return p->fresh ? p.get() : nullptr;
}

#define PRACTICE_OR_SKIP(p, c)                   \
  Practice* p = PracticeOf(c);                   \
  if (p == nullptr) {                            \
    state.SkipWithError("engine not configured"); \
    return;                                      \
  }

void LoadByKey(benchmark::State& state, Case c) {
  PRACTICE_OR_SKIP(p, c);
  vardbox::TAcqui a;
  vardbox::TThreadTiming thread;
  for (auto _ : state) {
    if (a.LoadFromDB(p->key, *p->data, *p->plates, *p->posturo, thread) != bench::kStepImages)
      state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(a.Images.data());
  }
}

// The floor of a load: the row by its key and its images inflated.
void KeyedSelectInflate(benchmark::State& state, Case c) {
  PRACTICE_OR_SKIP(p, c);
  for (auto _ : state) {
    db::ResultSet rs;
    if (!p->fresh->db().query("SELECT * FROM \"Data\" WHERE \"ID_Acq\" = ?", {p->key}, &rs) ||
        rs.rows.empty())
      state.SkipWithError("no row");
    const db::Bytes blob = rs.rows[0][static_cast<size_t>(p->data->fieldIndex("Data"))].asBytes();
    std::vector<uint8_t> out(p->rawSize);
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &size, blob.data(), static_cast<uLong>(blob.size())) != Z_OK)
      state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
}

// findKey, and its floor: the same row, blob and all, by one query.
void FindKey(benchmark::State& state, Case c) {
  PRACTICE_OR_SKIP(p, c);
  for (auto _ : state) {
    if (!p->data->findKey({db::Value(p->key)})) state.SkipWithError("not found");
    benchmark::DoNotOptimize(p->data->field("Data").bytesInPlace().data());
  }
}

void IndexedQuery(benchmark::State& state, Case c) {
  PRACTICE_OR_SKIP(p, c);
  for (auto _ : state) {
    db::ResultSet rs;
    if (!p->fresh->db().query("SELECT * FROM \"Data\" WHERE \"ID_Acq\" = ?", {p->key}, &rs) ||
        rs.rows.empty())
      state.SkipWithError("no row");
    benchmark::DoNotOptimize(rs.rows.data());
  }
}

void OpenCursor(benchmark::State& state, Case c) {
  PRACTICE_OR_SKIP(p, c);
  for (auto _ : state) {
    db::Table t(p->fresh->db());
    if (!t.open("Data")) state.SkipWithError("not open");
    benchmark::DoNotOptimize(t.eof());
  }
}

// The count a grid asks for: one COUNT of the set.
void CountRows(benchmark::State& state, Case c) {
  PRACTICE_OR_SKIP(p, c);
  for (auto _ : state) {
    db::Table t(p->fresh->db());
    if (!t.open("Data") || t.recordCount() != c.rows) state.SkipWithError("not counted");
  }
}

std::string Name(const char* what, db::Engine engine, int rows) {
  return std::string(what) + "/" + schema::engineName(engine) + "/" + std::to_string(rows);
}

}  // namespace

int main(int argc, char** argv) {
  using Fn = void (*)(benchmark::State&, Case);
  const std::pair<const char*, Fn> benches[] = {{"BM_LoadByKey", LoadByKey},
                                                {"BM_KeyedSelectInflate", KeyedSelectInflate},
                                                {"BM_FindKey", FindKey},
                                                {"BM_IndexedQuery", IndexedQuery},
                                                {"BM_OpenCursor", OpenCursor},
                                                {"BM_OpenAndCount", CountRows}};
  constexpr db::Engine kEngines[] = {db::Engine::Sqlite, db::Engine::Postgres};
  for (db::Engine engine : kEngines)
    for (int rows : bench::kPracticeSizes)
      for (const auto& [what, fn] : benches)
        benchmark::RegisterBenchmark(Name(what, engine, rows).c_str(), fn, Case{engine, rows})
            ->Unit(benchmark::kMicrosecond);
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  const int first = bench::kPracticeSizes[0];
  for (db::Engine e : kEngines) {
    for (int rows : bench::kPracticeSizes) {
      std::printf("-- %s, %d Data rows\n", schema::engineName(e), rows);
      const auto at = [&](const char* what) { return Name(what, e, rows); };
      const auto atFirst = [&](const char* what) { return Name(what, e, first); };
      bench::PrintRatio(times, at("BM_LoadByKey").c_str(), at("BM_KeyedSelectInflate").c_str(),
                        "load by key / keyed SELECT plus inflate (goal: at most 1.3)");
      bench::PrintRatio(times, at("BM_FindKey").c_str(), at("BM_IndexedQuery").c_str(),
                        "findKey / one indexed query (goal: at most 3)");
      bench::PrintRatio(times, at("BM_OpenCursor").c_str(), atFirst("BM_OpenCursor").c_str(),
                        "opening a cursor on Data / the same at 1 000 rows");
      bench::PrintRatio(times, at("BM_OpenAndCount").c_str(), atFirst("BM_OpenAndCount").c_str(),
                        "opening and counting / the same at 1 000 rows");
      bench::PrintRatio(times, at("BM_LoadByKey").c_str(), atFirst("BM_LoadByKey").c_str(),
                        "load by key / the same at 1 000 rows (goal: within 20 %)");
    }
  }
  return 0;
}
