// A practice's years of measurements: databases made through the schema with 1 000,
// 10 000 and 100 000 Data rows (one real two-feet step, the others small copies of its
// record), each made once and kept in the build folder ("bench-cache"). Per size: the
// load by key over a keyed SELECT of the row plus its inflate, findKey over one indexed
// query of the same row, and the opening of a cursor on Data at that size over the same
// at 1 000 rows; and the count of the rows. SQLite.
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
#include "platform/db/table.h"
#include "ratio_reporter.h"
#include "two_feet_step.h"

namespace {

namespace db = platform::db;
namespace fs = std::filesystem;

constexpr int kSizes[] = {1000, 10000, 100000};

void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

fs::path CacheFolder() {
  // bin/<this program> in the build folder.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bench-cache";
}

// Makes the database of `rows` Data rows at `file`: the schema of a new installation,
// the step recorded once, then its record copied with a one-byte image stream.
void Make(int rows, const fs::path& file) {
  std::string why;
  auto fresh = schema::TestDatabase::create(db::Engine::Sqlite, true, &why);
  if (!fresh) Fail("no database: " + why);
  db::Database& base = fresh->db();
  db::Table data(base), plates(base);
  if (!data.open("Data") || !plates.open("Plates")) Fail("the tables did not open");
  vardbox::TAcqui a;
  a.Plate.LoadById(vardbox::CodeOf(vardbox::TPlateModel::Melkax), plates);  // 64 x 64
  bench::RecordTwoFeetStep(a);
  const int32_t key = a.AppendToDB(data);
  if (key <= 0) Fail("the step was not stored");
  std::string columns, values;
  for (const db::FieldDef& f : data.definition().fields) {
    if (f.type == db::FieldType::AutoInc) continue;
    const std::string q = db::Database::quote(f.name);
    columns += (columns.empty() ? "" : ", ") + q;
    values += (values.empty() ? "" : ", ") + (f.name == "Data" ? std::string("X'00'") : q);
  }
  const db::Status s = base.execute(
      "INSERT INTO \"Data\" (" + columns +
          ") WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
          "SELECT " + values + " FROM n, \"Data\" WHERE \"ID_Acq\" = ?",
      {rows - 1, key});
  if (!s) Fail("the copies were not stored: " + s.message());
  fs::create_directories(file.parent_path());
  // A path of the build folder, never a value typed by anyone.
  if (const db::Status v = base.execute("VACUUM INTO '" + file.string() + "'"); !v)
    Fail("the database was not kept: " + v.message());
}

// One size's database, open, with its cursors and the step's key and blob.
struct Practice {
  explicit Practice(int rows) {
    const fs::path folder = CacheFolder() / ("data-" + std::to_string(rows));
    const fs::path file = folder / db::Alias::kSqliteFileName;
    if (!fs::exists(file)) Make(rows, file);
    if (const db::Status s = base.openSqlite(file); !s) Fail("no database: " + s.message());
    data = std::make_unique<db::Table>(base);
    plates = std::make_unique<db::Table>(base);
    posturo = std::make_unique<db::Table>(base);
    if (!data->open("Data") || !plates->open("Plates") || !posturo->open("Posturo"))
      Fail("the tables did not open");
    key = data->field("ID_Acq").asInt();  // the step comes first
    blob = data->field("Data").asBytes();
    rawSize = static_cast<size_t>(data->field("NbImages").asInt() + 2) *
              static_cast<size_t>(data->field("DimImage").asInt());
  }
  db::Database base;
  std::unique_ptr<db::Table> data, plates, posturo;
  int32_t key = 0;
  std::vector<uint8_t> blob;
  size_t rawSize = 0;
};

Practice& PracticeOf(int rows) {
  static std::map<int, std::unique_ptr<Practice>> practices;
  auto& p = practices[rows];
  if (!p) p = std::make_unique<Practice>(rows);
  return *p;
}

void LoadByKey(benchmark::State& state, int rows) {
  Practice& p = PracticeOf(rows);
  vardbox::TAcqui a;
  vardbox::TThreadTiming thread;
  for (auto _ : state) {
    if (a.LoadFromDB(p.key, *p.data, *p.plates, *p.posturo, thread) != bench::kStepImages)
      state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(a.Images.data());
  }
}

// The floor of a load: the row by its key and its images inflated.
void KeyedSelectInflate(benchmark::State& state, int rows) {
  Practice& p = PracticeOf(rows);
  for (auto _ : state) {
    db::ResultSet rs;
    if (!p.base.query("SELECT * FROM \"Data\" WHERE \"ID_Acq\" = ?", {p.key}, &rs) ||
        rs.rows.empty())
      state.SkipWithError("no row");
    const db::Bytes blob = rs.rows[0][static_cast<size_t>(p.data->fieldIndex("Data"))].asBytes();
    std::vector<uint8_t> out(p.rawSize);
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &size, blob.data(), static_cast<uLong>(blob.size())) != Z_OK)
      state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
}

// findKey, and its floor: the same row, blob and all, by one query.
void FindKey(benchmark::State& state, int rows) {
  Practice& p = PracticeOf(rows);
  for (auto _ : state) {
    if (!p.data->findKey({db::Value(p.key)})) state.SkipWithError("not found");
    benchmark::DoNotOptimize(p.data->field("Data").bytesInPlace().data());
  }
}

void IndexedQuery(benchmark::State& state, int rows) {
  Practice& p = PracticeOf(rows);
  for (auto _ : state) {
    db::ResultSet rs;
    if (!p.base.query("SELECT * FROM \"Data\" WHERE \"ID_Acq\" = ?", {p.key}, &rs) ||
        rs.rows.empty())
      state.SkipWithError("no row");
    benchmark::DoNotOptimize(rs.rows.data());
  }
}

void OpenCursor(benchmark::State& state, int rows) {
  Practice& p = PracticeOf(rows);
  for (auto _ : state) {
    db::Table t(p.base);
    if (!t.open("Data")) state.SkipWithError("not open");
    benchmark::DoNotOptimize(t.eof());
  }
}

// The count a grid asks for: one COUNT of the set.
void CountRows(benchmark::State& state, int rows) {
  Practice& p = PracticeOf(rows);
  for (auto _ : state) {
    db::Table t(p.base);
    if (!t.open("Data") || t.recordCount() != rows) state.SkipWithError("not counted");
  }
}

std::string Name(const char* what, int rows) {
  return std::string(what) + "/" + std::to_string(rows);
}

}  // namespace

int main(int argc, char** argv) {
  using Fn = void (*)(benchmark::State&, int);
  const std::pair<const char*, Fn> benches[] = {{"BM_LoadByKey", LoadByKey},
                                                {"BM_KeyedSelectInflate", KeyedSelectInflate},
                                                {"BM_FindKey", FindKey},
                                                {"BM_IndexedQuery", IndexedQuery},
                                                {"BM_OpenCursor", OpenCursor},
                                                {"BM_OpenAndCount", CountRows}};
  for (int rows : kSizes)
    for (const auto& [what, fn] : benches)
      benchmark::RegisterBenchmark(Name(what, rows).c_str(), fn, rows)->Unit(benchmark::kMicrosecond);
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  for (int rows : kSizes) {
    const std::string n = std::to_string(rows);
    std::printf("-- %s Data rows\n", n.c_str());
    bench::PrintRatio(times, Name("BM_LoadByKey", rows).c_str(),
                      Name("BM_KeyedSelectInflate", rows).c_str(),
                      "load by key / keyed SELECT plus inflate (goal: at most 1.3)");
    bench::PrintRatio(times, Name("BM_FindKey", rows).c_str(), Name("BM_IndexedQuery", rows).c_str(),
                      "findKey / one indexed query (goal: at most 3)");
    bench::PrintRatio(times, Name("BM_OpenCursor", rows).c_str(),
                      Name("BM_OpenCursor", kSizes[0]).c_str(),
                      "opening a cursor on Data / the same at 1 000 rows");
    bench::PrintRatio(times, Name("BM_OpenAndCount", rows).c_str(),
                      Name("BM_OpenAndCount", kSizes[0]).c_str(),
                      "opening and counting / the same at 1 000 rows");
    bench::PrintRatio(times, Name("BM_LoadByKey", rows).c_str(),
                      Name("BM_LoadByKey", kSizes[0]).c_str(),
                      "load by key / the same at 1 000 rows (goal: within 20 %)");
  }
  return 0;
}
