// A practice moving to a database server (the PostgreSQL test server of VARD_PG_HOST ...):
// the making of the practice's tables and shipped rows in an empty schema, as a ratio to
// creating the same tables bare; and the merge of a single workstation's practice of 1,000
// patients (its SQLite file; each patient one examination of one static and one dynamic
// measurement of 40 images of 2,304 bytes, one appointment) into it, as a ratio to copying
// the same source rows as they are, one post each through platform/db. Goal: at most 2.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "harvel_home.h"
#include "harvel_import_run.h"
#include "maintenance/import/tfm_db_import.h"
#include "maintenance/schema/schema.h"
#include "maintenance/schema/test_database.h"
#include "ratio_reporter.h"

namespace {

using platform::db::Value;
namespace fs = std::filesystem;
namespace db = platform::db;

// Both the number of patients written to the source and the base of the check after the move,
// which expects two measurements each, 2,000 in all.
constexpr int kPatients = 1000;
// The tables emptied before each pass and copied by the bare copy. Users is not among them, so its
// rows on the server stay from one pass to the next.
constexpr const char* kMoved[] = {"Patient", "Examen", "Mesure", "Data", "rdv"};

// Posts one row through a table opened for this call and returns its new key, which the caller
// stores as the link in dependent rows.
int64_t Add(db::Database& base, const char* table,
            std::initializer_list<std::pair<std::string_view, Value>> values) {
  db::Table t(base);
  if (!t.open(table) || !t.append()) bench::Fail(std::string("cannot append to ") + table);
  if (!t.postOrCancel(t.setValues(values))) bench::Fail(std::string("refused in ") + table);
  return t.lastInsertId();
}

// Shared by the move and the bare copy: a started data module on the PostgreSQL test database, and
// a filled SQLite practice as the source. The constructor's order matters: the alias and the INI
// file that names it are written before the data module starts from that folder.
struct Fixture {
  Fixture() {
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char* argv[] = {const_cast<char*>("harvel_practice_move_bench"), nullptr};
    // Must be set before the QApplication is constructed, which is when Qt picks its platform
    // plugin; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(argc, argv);
    platform::setResponderForTests(&prompts);
    std::string why;
    server = schema::TestDatabase::create(db::Engine::Postgres, true, &why);
    if (!server) bench::Fail(why);
    home = dir.path().toStdString();
    if (!server->writeAlias("VARDBENCH", home)) bench::Fail("no alias");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the data module is made.
    std::ofstream(home / "Vard.INI") << "[Main]\nCreateAlias=0\nNomAlias=VARDBENCH\n";
    data = std::make_unique<harvel::TF_Data>(home);
    if (!data->DataModuleCreate()) bench::Fail("the data module did not start");
    practice = home / "poste1" / "DATA";
    fs::create_directories(practice / "Movies");
    if (!schema::createSqliteDatabase(practice / "vard.sqlite")) bench::Fail("no practice file");
    if (!source.openSqlite(practice / "vard.sqlite")) bench::Fail("practice file not opened");
    // One transaction around all 7,001 rows (one user, then seven per patient), so SQLite does not
    // commit after each insert.
    db::Transaction tx(source);
    const int64_t user = Add(source, "Users", {{"NOM", Value("DR MOREAU")}});
    for (int p = 1; p <= kPatients; ++p) {
      const int64_t patient = Add(source, "Patient",
                                  {{"NOM", Value("PATIENT" + std::to_string(p))},
                                   {"PRENOM", Value("Prénom")},
                                   {"BIRTHDT", Value(QDate(1950, 1, 1).addDays(p * 37))},
                                   {"FK_USE", Value(user)}});
      const int64_t exam = Add(source, "Examen",
                               {{"FK_PAT", Value(patient)},
                                {"FK_USE", Value(user)},
                                {"DATE_EXA", Value(QDate(2025, 1, 2))},
                                {"INTITULE", Value("Bilan")}});
      for (const char* kind : {"S", "D"}) {
        // Posted before its Mesure row, which needs the key in FK_DAT. Both kinds get the images
        // of the same p.
        const int64_t acquisition = Add(source, "Data",
                                        {{"TypeAcq", Value(0)},
                                         {"NbImages", Value(bench::kSourceImages)},
                                         {"DimImage", Value(bench::kSourceImageBytes)},
                                         {"Data", Value(bench::SourceImages(p))}});
        Add(source, "Mesure",
            {{"FK_EXA", Value(exam)},
             {"FK_USE", Value(user)},
             {"FK_DAT", Value(acquisition)},
             {"TYPE", Value(kind)},
             {"NBIMAGE", Value(bench::kSourceImages)}});
      }
      // Sixteen half-hour slots a day from 8:00 to 15:30, so no two appointments coincide: patient
      // 15 gets 5 January at 15:30, patient 16 gets 6 January at 8:00.
      Add(source, "rdv",
          {{"Fk_pat", Value(patient)},
           {"Fk_use", Value(user)},
           {"Date_rdv", Value(QDate(2026, 1, 5).addDays(p / 16))},
           {"Heure_rdv", Value(QTime(8, 0).addSecs(1800 * (p % 16)))}});
    }
    if (!tx.commit()) bench::Fail("practice not written");
  }

  // Clears what an earlier pass of either benchmark left. The names are quoted because PostgreSQL
  // folds unquoted ones to lower case.
  void Empty() {
    for (const char* table : kMoved)
      if (!data->DB.execute(std::string("DELETE FROM \"") + table + "\""))
        bench::Fail(std::string("cannot empty ") + table);
  }

  QApplication* app = nullptr;
  platform::ScriptedResponder prompts;
  // Members are destroyed in reverse order, so the source, the data module and the server database
  // go before the folder that holds their files.
  QTemporaryDir dir;
  fs::path home, practice;
  std::unique_ptr<schema::TestDatabase> server;
  std::unique_ptr<harvel::TF_Data> data;
  db::Database source;
};

void BM_MakePractice(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string why;
    auto empty = schema::TestDatabase::create(db::Engine::Postgres, false, &why);
    if (!empty) bench::Fail(why);
    state.ResumeTiming();
    if (!schema::createDatabase(empty->db())) bench::Fail("practice not made");
    state.PauseTiming();
    // Dropped while the clock is paused; left to the end of the loop body, the destructor would
    // run after ResumeTiming and be counted.
    empty.reset();
    state.ResumeTiming();
  }
}
// A fixed count spares the library's trial runs to find one, each of which would create more
// databases.
BENCHMARK(BM_MakePractice)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareTables(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string why;
    auto empty = schema::TestDatabase::create(db::Engine::Postgres, false, &why);
    if (!empty) bench::Fail(why);
    state.ResumeTiming();
    // All tables are created in one transaction, and its commit is part of the measured time.
    db::Transaction tx(empty->db());
    for (const auto& def : schema::tablesAtLevel(schema::kCurrentLevel))
      if (!empty->db().createTable(def)) bench::Fail("table not made");
    if (!tx.commit()) bench::Fail("tables not made");
    state.PauseTiming();
    empty.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareTables)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MovePractice(benchmark::State& state) {
  Fixture& f = bench::Once<Fixture>();
  for (auto _ : state) {
    state.PauseTiming();
    // Emptying the tables and preparing the wizard stay outside the measurement; only the two page
    // steps and the count check are timed.
    f.Empty();
    harvel::TfmDbImport wizard(*f.data);
    wizard.setSourceFolder(f.practice);
    state.ResumeTiming();
    wizard.btNextIntroClick();
    wizard.btNextImportClick();
    if (wizard.counters().measurements != 2 * kPatients) bench::Fail("the move lost rows");
  }
}
BENCHMARK(BM_MovePractice)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BareCopy(benchmark::State& state) {
  Fixture& f = bench::Once<Fixture>();
  for (auto _ : state) {
    state.PauseTiming();
    f.Empty();
    state.ResumeTiming();
    db::Transaction tx(f.data->DB);
    for (const char* table : kMoved) {
      db::Table from(f.source), to(f.data->DB);
      if (!from.open(table) || !to.open(table)) bench::Fail("table not opened");
      // Walks the source in cursor order and posts each row singly, within the one transaction
      // that spans all five tables.
      for (auto s = from.first(); s && !from.eof(); s = from.next()) {
        if (!to.append()) bench::Fail("append refused");
        db::Status w;
        // Fields are paired by position, so both databases must list them in the same order.
        // Auto-increment keys are left to the server, while link fields keep the source's values.
        // The loop stops at the first refused value, and that status goes to postOrCancel.
        for (int i = 0; i < from.fieldCount() && w; ++i)
          if (from.definition().fields[static_cast<size_t>(i)].type != db::FieldType::AutoInc)
            w = to.field(i).setValue(from.field(i).value());
        if (!to.postOrCancel(w)) bench::Fail("copy refused");
      }
    }
    if (!tx.commit()) bench::Fail("copy not stored");
  }
}
BENCHMARK(BM_BareCopy)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  // Checked before anything runs, since every benchmark here needs the server; the reason is
  // printed and the exit code is 1.
  if (!schema::postgresConfigured(&why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times, 3)) return 1;
  // The names must match the registered functions, and the times are there only once RunAll has
  // returned.
  bench::PrintRatio(times, "BM_MakePractice", "BM_BareTables",
                    "Practice made on the server / bare tables (goal 2)");
  bench::PrintRatio(times, "BM_MovePractice", "BM_BareCopy",
                    "Practice of 1,000 patients moved / bare row copy (goal 2)");
  return 0;
}
