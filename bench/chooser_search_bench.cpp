// The measurement chooser on 100,000 patients of two examinations each: its showing and
// "TES" typed into the name search until the first TESTA is current, as a ratio to the
// same engine's query of one page of patients at that name that the case-blind name
// index answers (the order the chooser shows). SQLite always;
// PostgreSQL when the test server is configured (VARD_PG_*). Once per engine, outside the
// timing, the patient grid is drawn after the search: it may read at most two pages.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QIdentityProxyModel>
#include <QString>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/schema/test_database.h"
#include "platform/db/db.h"
#include "platform/db/table_model.h"
#include "platform/prompt.h"
#include "ratio_reporter.h"
#include "records/tfm_load.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace {

namespace db = platform::db;

constexpr int kPatients = 100000;
constexpr int kPageRows = 100;
constexpr int kMaxGridPages = 2;
constexpr int kRuns = 5;

void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

void Run(db::Database& base, const std::string& sql) {
  if (const db::Status s = base.execute(sql); !s) Fail(sql + ": " + s.message());
}

// A practice of 100,000 patients: PAT0..., with three TEST* among them.
struct Practice {
  explicit Practice(db::Engine engine) {
    std::string why;
    fresh = schema::TestDatabase::create(engine, true, &why);
    if (!fresh) return;
    db::Database& base = fresh->db();
    Run(base,
        "INSERT INTO \"Patient\" (\"NOM\", \"PRENOM\") "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kPatients - 3) +
            ") SELECT 'PAT' || CAST(i AS VARCHAR(10)), 'Prenom' FROM n");
    Run(base,
        "INSERT INTO \"Patient\" (\"NOM\", \"PRENOM\") VALUES ('TESTC', 'Lea'), ('TESTA', 'Paul'), "
        "('TESTB', 'Marc')");
    for (int exam = 0; exam < 2; ++exam)
      Run(base, "INSERT INTO \"Examen\" (\"FK_PAT\", \"INTITULE\") SELECT \"PK_PAT\", 'Bilan' FROM \"Patient\"");
    // A practice's server keeps statistics of its tables (PostgreSQL's autovacuum does
    // so within a minute of such a load); without them the planner scans by guess.
    Run(base, "ANALYZE");
    config.ProgramFolder = fresh->folder();
    config.DatabaseAlias = vard99::kMainAlias;
    config.CreateAlias = false;
    if (!fresh->writeAlias(vard99::kMainAlias, config.ProgramFolder)) Fail("no alias");
    data = std::make_unique<vard99::TF_Data>(config);
    chooser = std::make_unique<vard99::TfmLoad>(config, *data);
  }
  ~Practice() {
    chooser.reset();
    data.reset();
  }
  std::unique_ptr<schema::TestDatabase> fresh;
  vard99::Configuration config;
  std::unique_ptr<vard99::TF_Data> data;
  std::unique_ptr<vard99::TfmLoad> chooser;
};

Practice* PracticeOf(db::Engine engine) {
  static std::unique_ptr<Practice> practices[2];
  auto& p = practices[engine == db::Engine::Sqlite ? 0 : 1];
  if (!p) p = std::make_unique<Practice>(engine);
  return p->fresh ? p.get() : nullptr;
}

// The chooser shown and "TES" typed; TESTA must then be current.
void ShowAndSearch(Practice& p) {
  p.chooser->show();  // FormShow: the three cursors read again, the search cleared
  for (const char* typed : {"T", "TE", "TES"}) p.chooser->edSearchPatChange(typed);
}

// Pages the patient grid reads to draw itself on TESTA after a search.
int GridPagesAfterSearch(Practice& p) {
  auto* grid = p.chooser->Grid(vard99::LoadPage::Patient);
  auto* model = static_cast<db::TableModel*>(
      static_cast<QIdentityProxyModel*>(grid->model())->sourceModel());
  const int before = model->pagesRead();
  ShowAndSearch(p);
  p.chooser->grab();  // draws the grids as a person would see them
  const int read = model->pagesRead() - before;
  p.chooser->hide();
  return read;
}

void ChooserSearch(benchmark::State& state, db::Engine engine) {
  Practice* p = PracticeOf(engine);
  if (p == nullptr) {
    state.SkipWithError("engine not configured");
    return;
  }
  if (const int pages = GridPagesAfterSearch(*p); pages > kMaxGridPages)
    Fail("the patient grid read " + std::to_string(pages) + " pages");
  for (auto _ : state) {
    ShowAndSearch(*p);
    p->chooser->hide();
    if (p->data->tPat.value("NOM").asString() != "TESTA") Fail("TESTA is not current");
  }
}

void PageQuery(benchmark::State& state, db::Engine engine) {
  Practice* p = PracticeOf(engine);
  if (p == nullptr) {
    state.SkipWithError("engine not configured");
    return;
  }
  db::Database& base = p->fresh->db();
  for (auto _ : state) {
    db::ResultSet rows;
    const db::Status s = base.query(
        "SELECT * FROM \"Patient\" WHERE \"NOM\" COLLATE vard_ci >= ? ORDER BY \"NOM\" COLLATE "
        "vard_ci NULLS FIRST, \"PRENOM\" COLLATE vard_ci NULLS FIRST, \"BIRTHDT\" NULLS FIRST, "
        "\"PK_PAT\" LIMIT " + std::to_string(kPageRows),
        {db::Value("TES")}, &rows);
    if (!s || rows.rows.empty()) Fail("no page");
    benchmark::DoNotOptimize(rows);
  }
}

BENCHMARK_CAPTURE(ChooserSearch, SQLite, db::Engine::Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageQuery, SQLite, db::Engine::Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChooserSearch, PostgreSQL, db::Engine::Postgres)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageQuery, PostgreSQL, db::Engine::Postgres)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::ScriptedResponder prompts;  // nothing may wait for a person
  platform::setResponderForTests(&prompts);
  // Medians of several runs, unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string runs = "--benchmark_repetitions=" + std::to_string(kRuns);
  bool repetitionsGiven = false;
  for (int i = 1; i < argc; ++i)
    repetitionsGiven |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  if (!repetitionsGiven) args.push_back(runs.data());
  int count = static_cast<int>(args.size());
  bench::Times times;
  if (!bench::RunAll(&count, args.data(), &times)) return 1;
  // Goal: at most 5 on each engine.
  bench::PrintRatio(times, "ChooserSearch/SQLite", "PageQuery/SQLite", "chooser search / page query (SQLite)");
  bench::PrintRatio(times, "ChooserSearch/PostgreSQL", "PageQuery/PostgreSQL",
                    "chooser search / page query (PostgreSQL)");
  platform::setResponderForTests(nullptr);
  return 0;
}
