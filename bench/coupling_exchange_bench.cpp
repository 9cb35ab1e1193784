// "EXCHANGE.TXT" of 20,000 new patients read and run on the patient table, as a ratio
// to the same 20,000 rows appended through the patient table alone. SQLite always;
// PostgreSQL when the test server is configured (VARD_PG_*). Goal: at most 2 on each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/schema/test_database.h"
#include "platform/db/db.h"
#include "platform/prompt.h"
#include "ratio_reporter.h"
#include "shell/configuration.h"
#include "exchange/coupling_files.h"
#include "shell/tf_data.h"

namespace {

namespace db = platform::db;
namespace fs = std::filesystem;

// Times ProcessCouplingFiles on a generated file against appending equal rows through the same
// patient table. Each engine gets one Practice, shared by both benchmarks, and every iteration
// starts from an emptied table and ends with a count of the stored rows. Emptying, writing the
// file and counting happen with the timer paused, so the ratio compares the storing work alone.
// Failures end the process rather than yield a misleading time.
constexpr int kRecords = 20000;

void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

std::string Name(int i) {
  char name[16];
  // Padding to five digits keeps the names equally long: 42 gives PAT00042 and the last, 19999,
  // gives PAT19999. Eight characters and the terminator fit the buffer.
  std::snprintf(name, sizeof name, "PAT%05d", i);
  return name;
}

// The file an outside program writes: 20,000 "A" records of new patients.
std::string ExchangeFile() {
  // A record is 17 lines, from "A" to the closing "#", each ended by CR LF, so the file has
  // 340,000 lines. The values must stay in step with those TableInserts sets, or the two sides no
  // longer store the same rows.
  std::string file;
  for (int i = 0; i < kRecords; ++i)
    for (const std::string& line :
         {std::string("A"), Name(i), std::string("Camille"), std::string("15/03/1970"),
          std::string("2"), std::string("62"), std::string("168"), std::string("39"),
          std::string("1 rue des Lilas"), std::string("Lyon"), std::string("69001"),
          std::string("0102030405"), std::string("0607080910"), std::string("c@example.org"),
          std::string("Hallux valgus"), std::string("0"), std::string("#")})
      file += line + "\r\n";
  return file;
}

struct Practice {
  explicit Practice(db::Engine engine) {
    std::string why;
    fresh = schema::TestDatabase::create(engine, true, &why);
    // Without a database the object stays half made, with data null; PracticeOf tests fresh and
    // hands out no such practice.
    if (!fresh) return;
    config.ProgramFolder = fresh->folder();
    config.DatabaseAlias = vard99::kMainAlias;
    config.CreateAlias = false;
    // Matches the day-first birth date in the file, 15/03/1970.
    config.ShortDateFormat = "dd/mm/yyyy";
    link = config.ProgramFolder / "link";
    fs::create_directories(link);
    // The alias is written before TF_Data is made from the configuration that names it.
    if (!fresh->writeAlias(vard99::kMainAlias, config.ProgramFolder)) Fail("no alias");
    data = std::make_unique<vard99::TF_Data>(config);
  }
  // TF_Data goes first, while the test database and the configuration it was made with still
  // exist.
  ~Practice() { data.reset(); }
  // No patient left, the cursor on the empty set.
  void Empty() {
    // The delete goes straight to the database, past the patient cursor, so the cursor must be
    // refreshed to see the empty set.
    if (const db::Status s = fresh->db().execute("DELETE FROM \"Patient\""); !s) Fail(s.message());
    if (const db::Status s = data->tPat.refresh(); !s) Fail(s.message());
  }
  void ExpectAll() {
    db::ResultSet n;
    // Counted by a query of its own and not through the cursor. Since Empty ran before, both a
    // lost and a doubled record make the count differ from 20,000.
    if (!fresh->db().query("SELECT COUNT(*) FROM \"Patient\"", {}, &n) ||
        n.rows[0][0].asInt64() != kRecords)
      Fail("not every patient stored");
  }

  std::unique_ptr<schema::TestDatabase> fresh;
  vard99::Configuration config;
  std::unique_ptr<vard99::TF_Data> data;
  fs::path link;
};

Practice* PracticeOf(db::Engine engine) {
  // An engine that is not configured keeps its empty Practice too, so its creation is not tried
  // again by the next benchmark.
  static std::unique_ptr<Practice> practices[2];
  auto& p = practices[engine == db::Engine::Sqlite ? 0 : 1];
  if (!p) p = std::make_unique<Practice>(engine);
  return p->fresh ? p.get() : nullptr;
}

void CouplingFile(benchmark::State& state, db::Engine engine) {
  Practice* p = PracticeOf(engine);
  if (p == nullptr) {
    state.SkipWithError("engine not configured");
    return;
  }
  const std::string file = ExchangeFile();
  for (auto _ : state) {
    state.PauseTiming();
    p->Empty();
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the timed call.
    std::ofstream(p->link / vard99::kExchangeFile, std::ios::binary) << file;
    state.ResumeTiming();
    if (!vard99::ProcessCouplingFiles(*p->data, p->config, p->link)) Fail("no command run");
    state.PauseTiming();
    p->ExpectAll();
    state.ResumeTiming();
  }
}

// The rows the coupling file stores, appended and posted one by one.
void TableInserts(benchmark::State& state, db::Engine engine) {
  Practice* p = PracticeOf(engine);
  if (p == nullptr) {
    state.SkipWithError("engine not configured");
    return;
  }
  // The same cursor that CouplingFile hands over inside TF_Data, so both sides work on one table
  // object.
  db::Table& patients = p->data->tPat;
  const QDate today = QDate::currentDate(), birth(1970, 3, 15);
  for (auto _ : state) {
    state.PauseTiming();
    p->Empty();
    state.ResumeTiming();
    for (int i = 0; i < kRecords; ++i) {
      db::Status s = patients.append();
      // A failed append skips the values and its status travels on into postOrCancel, whose result
      // is checked once for all three steps.
      if (s)
        s = patients.setValues({{"DATE_PAT", db::Value(today)},
                                {"FLAG", db::Value("A")},
                                {"NOM", db::Value(Name(i))},
                                {"PRENOM", db::Value("Camille")},
                                {"BIRTHDT", db::Value(birth)},
                                {"SEXE", db::Value("F")},
                                {"ADRESSE", db::Value("1 rue des Lilas")},
                                {"CP", db::Value("69001")},
                                {"VILLE", db::Value("Lyon")},
                                {"TELPRV", db::Value("0102030405")},
                                {"MOBILE", db::Value("0607080910")},
                                {"MAIL", db::Value("c@example.org")},
                                {"NOTE", db::Value("Hallux valgus")},
                                {"POIDS", db::Value("62")},
                                {"TAILLE", db::Value("168")},
                                {"POINTURE", db::Value("39")},
                                {"FLAG1", db::Value(int64_t{0})}});
      if (const db::Status posted = patients.postOrCancel(s); !posted) Fail(posted.message());
    }
    state.PauseTiming();
    p->ExpectAll();
    state.ResumeTiming();
  }
}

// One iteration already handles 20,000 rows; without a fixed count the library would choose the
// number of iterations itself.
BENCHMARK_CAPTURE(CouplingFile, SQLite, db::Engine::Sqlite)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(TableInserts, SQLite, db::Engine::Sqlite)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(CouplingFile, PostgreSQL, db::Engine::Postgres)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(TableInserts, PostgreSQL, db::Engine::Postgres)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::ScriptedResponder prompts;  // nothing may wait for a person
  platform::setResponderForTests(&prompts);
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times, 3)) return 1;
  // Goal: at most 2 on each engine.
  bench::PrintRatio(times, "CouplingFile/SQLite", "TableInserts/SQLite",
                    "coupling file / table inserts (SQLite)");
  bench::PrintRatio(times, "CouplingFile/PostgreSQL",
                    "TableInserts/PostgreSQL",
                    "coupling file / table inserts (PostgreSQL)");
  // prompts is local to main, so the global pointer to it is cleared before it goes out of scope.
  platform::setResponderForTests(nullptr);
  return 0;
}
