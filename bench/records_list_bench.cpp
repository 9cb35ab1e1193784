// The patients by correspondent (the patient lists' kind 0) on practices of 10,000 and
// 100,000 patients (records_practice.h): the window made and filled, then "DUPO" typed a
// letter at a time, each step until the grid's first page is read, as a ratio to the bare
// work of each step in the same run: one COUNT(*) of the list's statement and its first
// page. The ratio should not grow with the practice. SQLite always; PostgreSQL when the
// test server is configured (VARD_PG_*).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/query_model.h"
#include "platform/prompt.h"
#include "ratio_reporter.h"
#include "records/tfm_list.h"
#include "records_practice.h"

namespace {

namespace db = platform::db;

constexpr int kSizes[] = {10000, 100000};
const char* const kTyped[] = {"D", "DU", "DUP", "DUPO"};

struct Case {
  db::Engine engine;
  int size;
};

// The grid's first page as the grid shows it: every cell of its rows read.
void ReadFirstPage(QTableView* grid) {
  const QAbstractItemModel* model = grid->model();
  const int rows = std::min(model->rowCount(), db::QueryModel::kPageRows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < model->columnCount(); ++c)
      benchmark::DoNotOptimize(model->index(r, c).data());
}

void ListWindow(benchmark::State& state, Case c) {
  bench::RecordsPractice* p = bench::PracticeOf(c.engine, c.size);
  if (p == nullptr) {
    state.SkipWithError("engine not configured");
    return;
  }
  for (auto _ : state) {
    vard99::TfmList list(p->config, *p->data);
    if (!list.Prepare(vard99::TfmList::kByCorrespondent)) bench::RecordsPractice::Fail("not read");
    auto* grid = list.control<QTableView>("dbgPres");
    ReadFirstPage(grid);
    const int all = list.Rows().rowCount();
    for (const char* typed : kTyped) {
      if (!list.edFilterChange(QString::fromLatin1(typed)))
        bench::RecordsPractice::Fail("not read");
      ReadFirstPage(grid);
    }
    if (list.Rows().rowCount() == 0 || list.Rows().rowCount() >= all)
      bench::RecordsPractice::Fail("not narrowed");
  }
}

// Per step, bare: one COUNT(*) of the list's statement and its first page.
void ListStatements(benchmark::State& state, Case c) {
  bench::RecordsPractice* p = bench::PracticeOf(c.engine, c.size);
  if (p == nullptr) {
    state.SkipWithError("engine not configured");
    return;
  }
  db::Database& base = p->fresh->db();
  const char* length = base.engine() == db::Engine::Postgres ? "char_length" : "length";
  std::vector<std::pair<std::string, std::vector<db::Value>>> steps;
  steps.emplace_back(vard99::TfmList::Statement(vard99::TfmList::kByCorrespondent, false, length),
                     std::vector<db::Value>{});
  for (const char* typed : kTyped)
    steps.emplace_back(vard99::TfmList::Statement(vard99::TfmList::kByCorrespondent, true, length),
                       std::vector<db::Value>{db::Value(typed), db::Value(typed)});
  for (auto _ : state) {
    for (const auto& [sql, params] : steps) {
      benchmark::DoNotOptimize(bench::RecordsPractice::Read(
          base, "SELECT COUNT(*) FROM (" + sql + ") AS \"Counted\"", params));
      std::vector<db::Value> paged = params;
      paged.emplace_back(int64_t{db::QueryModel::kPageRows});
      paged.emplace_back(int64_t{0});
      const db::ResultSet page =
          bench::RecordsPractice::Read(base, sql + "\nLIMIT ? OFFSET ?", paged);
      if (page.rows.empty()) bench::RecordsPractice::Fail("no page");
      benchmark::DoNotOptimize(page);
    }
  }
}

std::string Name(const char* what, db::Engine engine, int size) {
  return std::string(what) + "/" + schema::engineName(engine) + "/" + std::to_string(size);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::ScriptedResponder prompts;  // nothing may wait for a person
  platform::setResponderForTests(&prompts);
  constexpr db::Engine kEngines[] = {db::Engine::Sqlite, db::Engine::Postgres};
  for (db::Engine engine : kEngines)
    for (int size : kSizes) {
      benchmark::RegisterBenchmark(Name("ListWindow", engine, size).c_str(), ListWindow,
                                   Case{engine, size})
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(Name("ListStatements", engine, size).c_str(), ListStatements,
                                   Case{engine, size})
          ->Unit(benchmark::kMillisecond);
    }
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  // Goal: at most 2 at both sizes, on each engine.
  for (db::Engine engine : kEngines)
    for (int size : kSizes) {
      const std::string label = std::string("patient list, filled and four letters typed / ") +
                                "count and first page per step (" + schema::engineName(engine) +
                                ", " + std::to_string(size) + " patients)";
      bench::PrintRatio(times, Name("ListWindow", engine, size).c_str(),
                        Name("ListStatements", engine, size).c_str(), label.c_str());
    }
  std::fflush(stdout);
  platform::setResponderForTests(nullptr);
  return 0;
}
