// The appointment book's week on four practitioners, 10,000 patients and a year (20,000)
// or ten years (200,000) of appointments: BuildGrid keeping its rows until the grid's
// layout is filled (unpainted), as a ratio to what it must do bare in the same run: the
// statement of that week's rows of the four joined to their patients, read to the end,
// and one read of the settings file's [Agenda] (the ranges are read back each time).
// SQLite always; PostgreSQL when the test server is configured (VARD_PG_*).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/schema/test_database.h"
#include "platform/db/db.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "ratio_reporter.h"
#include "records/tfm_agenda.h"
#include "records/tfm_param.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace {

namespace db = platform::db;

constexpr int kPatients = 10000;
constexpr int kUsers = 4;
constexpr int kRowsPerYear = 20000;
constexpr int kBatch = 500;
constexpr int kSlotsPerDay = 20;  // 08:00 to 17:30
// The week shown: the last full week of the appointments.
const QDate kLastDay(2026, 12, 31);
const QDate kWeek(2026, 12, 21);

void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

void Run(db::Database& base, const std::string& sql, const std::vector<db::Value>& params = {}) {
  if (const db::Status s = base.execute(sql, params); !s)
    Fail(sql.substr(0, 80) + ": " + s.message());
}

struct Practice {
  Practice(db::Engine engine, int years) {
    std::string why;
    fresh = schema::TestDatabase::create(engine, true, &why);
    if (!fresh) return;
    db::Database& base = fresh->db();
    Run(base,
        "INSERT INTO \"Patient\" (\"NOM\", \"PRENOM\", \"TELOFF\") "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kPatients) +
            ") SELECT 'PAT' || CAST(i AS VARCHAR(10)), 'Prenom', '0102030405' FROM n");
    for (int u = 1; u < kUsers; ++u)
      Run(base, "INSERT INTO \"Users\" (\"NOM\") VALUES (?)",
          {db::Value("PRAT" + std::to_string(u))});
    db::ResultSet keys;
    if (!base.query("SELECT \"PK_USE\" FROM \"Users\" ORDER BY \"PK_USE\"", {}, &keys) ||
        keys.rows.size() != kUsers)
      Fail("no practitioners");
    // Working days back from the last day, each of the four practitioners' slots filled
    // in turn until the count is reached.
    const int rows = kRowsPerYear * years;
    std::vector<db::Value> params;
    std::string sql;
    db::Transaction t(base);
    QDate day = kLastDay;
    int slot = 0;
    int user = 0;
    for (int i = 0; i < rows; ++i) {
      while (day.dayOfWeek() > 5) day = day.addDays(-1);
      sql += sql.empty()
                 ? "INSERT INTO \"rdv\" (\"Fk_pat\", \"Fk_use\", \"Date_rdv\", \"Heure_rdv\", "
                   "\"Duree\", \"Lieu\", \"Objet\", \"Statut\") VALUES (?, ?, ?, ?, ?, 0, ?, 0)"
                 : ", (?, ?, ?, ?, ?, 0, ?, 0)";
      params.insert(params.end(), {db::Value(int64_t{i % kPatients + 1}), keys.rows[user][0],
                                   db::Value(day), db::Value(QTime(8, 0).addSecs(slot * 1800)),
                                   db::Value(30 + 15 * (i % 3)), db::Value(i % 5)});
      if (++user == kUsers) {
        user = 0;
        if (++slot == kSlotsPerDay) {
          slot = 0;
          day = day.addDays(-1);
        }
      }
      if (params.size() >= static_cast<size_t>(kBatch) * 6 || i + 1 == rows) {
        Run(base, sql, params);
        sql.clear();
        params.clear();
      }
    }
    if (!t.commit()) Fail("no commit");
    Run(base, "ANALYZE");
    config.ProgramFolder = fresh->folder();
    config.DatabaseAlias = vard99::kMainAlias;
    config.CreateAlias = false;
    if (!fresh->writeAlias(vard99::kMainAlias, config.ProgramFolder)) Fail("no alias");
    std::ofstream(config.ProgramSettings(), std::ios::binary)
        << "[Agenda]\ndebutj=08:00\nfinj=18:00\nplageActive=1\nstartplage1=8\nendplage1=18\n"
           "startplage2=9\nendplage2=12\n";
    data = std::make_unique<vard99::TF_Data>(config);
    param = std::make_unique<vard99::TfmParam>(config, *data);
    agenda = std::make_unique<vard99::TfmAgenda>(config, *data, param.get());
    agenda->resize(1200, 800);
    agenda->show();
    agenda->SetActive(true);
    agenda->SetCurrentDate(kWeek);
    agenda->BuildGrid(false);
    if (agenda->Layout().Users.size() != kUsers) Fail("not four practitioners");
  }
  ~Practice() {
    agenda.reset();
    param.reset();
    data.reset();
  }
  // The appointments the week's layout holds.
  int Shown() const {
    int n = 0;
    const vard99::AgendaLayout& l = agenda->Layout();
    for (int c = 1; c < l.ColCount(); ++c)
      for (int r = l.HeaderRows(); r < l.RowCount(); ++r) n += l.Object(c, r) != nullptr;
    return n;
  }
  std::unique_ptr<schema::TestDatabase> fresh;
  vard99::Configuration config;
  std::unique_ptr<vard99::TF_Data> data;
  std::unique_ptr<vard99::TfmParam> param;
  std::unique_ptr<vard99::TfmAgenda> agenda;
};

// The practices are widgets: they must go while the application still runs, not among the
// statics destroyed after main() returns (that ended every run with SIGSEGV in Qt Widgets).
std::unique_ptr<Practice> practices[2][2];

void ReleasePractices() {
  for (auto& engine : practices)
    for (auto& p : engine) p.reset();
}

Practice* PracticeOf(db::Engine engine, int years) {
  auto& p = practices[engine == db::Engine::Sqlite ? 0 : 1][years == 1 ? 0 : 1];
  if (!p) {
    // One practice at a time: the other size's is freed first.
    practices[engine == db::Engine::Sqlite ? 0 : 1][years == 1 ? 1 : 0].reset();
    p = std::make_unique<Practice>(engine, years);
  }
  return p->fresh ? p.get() : nullptr;
}

void WeekGrid(benchmark::State& state, db::Engine engine, int years) {
  Practice* p = PracticeOf(engine, years);
  if (p == nullptr) {
    state.SkipWithError("engine not configured");
    return;
  }
  for (auto _ : state) p->agenda->BuildGrid(true);
  if (p->Shown() < 50) Fail("the week shows " + std::to_string(p->Shown()) + " appointments");
}

void WeekStatement(benchmark::State& state, db::Engine engine, int years) {
  Practice* p = PracticeOf(engine, years);
  if (p == nullptr) {
    state.SkipWithError("engine not configured");
    return;
  }
  db::Database& base = p->fresh->db();
  std::vector<db::Value> params{db::Value(kWeek), db::Value(kWeek.addDays(6))};
  for (const vard99::TSelectUser& u : p->agenda->Layout().Users)
    params.emplace_back(int64_t{u.UserKey});
  for (auto _ : state) {
    db::ResultSet rows;
    const db::Status s = base.query(
        "SELECT r.\"Pk_rdv\", r.\"Fk_pat\", r.\"Fk_use\", r.\"Date_rdv\", r.\"Heure_rdv\", "
        "r.\"Duree\", "
        "r.\"Lieu\", r.\"Objet\", r.\"Statut\", p.\"PK_PAT\", p.\"NOM\", p.\"PRENOM\", "
        "p.\"TELOFF\" "
        "FROM \"rdv\" r LEFT JOIN \"Patient\" p ON p.\"PK_PAT\" = r.\"Fk_pat\" "
        "WHERE r.\"Date_rdv\" >= ? AND r.\"Date_rdv\" <= ? AND r.\"Fk_use\" IN (?, ?, ?, ?)",
        params, &rows);
    if (!s || rows.rows.empty()) Fail("no rows");
    const platform::IniFile file(p->config.ProgramSettings());
    benchmark::DoNotOptimize(file.readString("Agenda", "startplage1"));
    benchmark::DoNotOptimize(rows);
  }
}

BENCHMARK_CAPTURE(WeekGrid, SQLite_1year, db::Engine::Sqlite, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WeekStatement, SQLite_1year, db::Engine::Sqlite, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WeekGrid, SQLite_10years, db::Engine::Sqlite, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WeekStatement, SQLite_10years, db::Engine::Sqlite, 10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WeekGrid, PostgreSQL_1year, db::Engine::Postgres, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WeekStatement, PostgreSQL_1year, db::Engine::Postgres, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WeekGrid, PostgreSQL_10years, db::Engine::Postgres, 10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WeekStatement, PostgreSQL_10years, db::Engine::Postgres, 10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::ScriptedResponder prompts;  // nothing may wait for a person
  platform::setResponderForTests(&prompts);
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) {
    ReleasePractices();
    return 1;
  }
  // Goal: at most 2 at both sizes on each engine; ten years within 20 % of one year.
  for (const std::string engine : {"SQLite", "PostgreSQL"}) {
    for (const std::string years : {"1year", "10years"}) {
      const std::string run = engine + "_" + years;
      bench::PrintRatio(times, ("WeekGrid/" + run).c_str(), ("WeekStatement/" + run).c_str(),
                        ("week grid / bare statement (" + run + ")").c_str());
    }
    bench::PrintRatio(times, ("WeekGrid/" + engine + "_10years").c_str(),
                      ("WeekGrid/" + engine + "_1year").c_str(),
                      ("week grid ten years / one year (" + engine + ")").c_str());
  }
  ReleasePractices();
  platform::setResponderForTests(nullptr);
  return 0;
}
