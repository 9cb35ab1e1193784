// The patient exchange file of a patient with 50 measurements of 100 images of 2,304
// bytes: its export as a ratio to reading the same rows by bare queries plus libzip
// writing the same bytes; its import as a ratio to libzip's extraction plus bare inserts
// of the same rows in one transaction. SQLite always; PostgreSQL when the test server is
// configured (VARD_PG_*). Goal: at most 2 each.
// A large patient besides, as a practice keeps them over the years: 200 examinations of
// three acquisitions of 1 MB each, 600 in all. Its export against its own import, once
// each (goal: at most 2).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "exchange/exchange_export.h"
#include "exchange/exchange_import.h"
#include "maintenance/schema/test_database.h"
#include "platform/archive/zip_archive.h"
#include "platform/db/db.h"
#include "ratio_reporter.h"

namespace {

namespace db = platform::db;
namespace fs = std::filesystem;

// Times WriteExchangeFile and ReadExchangeFile on generated patients and sets the results against
// hand-written floors or, for the large patient, against each other. A practice is built once per
// engine and kind, and it remembers its highest keys, so that Forget can remove what an import or
// its floor added. Exports leave the stored rows alone and need no such step. The import
// benchmarks need an exchange file on disk before their loop starts and make one if necessary.
// Errors and wrong measurement counts end the process, so a partial run never gives a ratio.
constexpr int kMeasures = 50;
constexpr int kImages = 100;
// 48 x 48 cells; Images and LargeImages split a byte's index by 48 into row and column.
constexpr int kImageBytes = 2304;

void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// Used for the setup as well as in timed loops: the first failed statement ends the process with
// its message.
void Check(const db::Status& s) {
  if (!s) Fail(s.message());
}

// Pressure images: a footprint of varying values on an empty plate.
db::Bytes Images(int seed) {
  // Rows 11 to 37 and columns 13 to 35 are filled, 621 of 2,304 cells, with values from 1 to 200;
  // the rest stays 0. With seed 0, row 11 and column 13 of the first image is byte 541: 541 * 13 =
  // 7033, modulo 200 is 33, plus 1 gives 34. In the next image the same cell gets 186, so
  // neighbouring images differ, and the seed shifts the values from one measurement to the next.
  db::Bytes b(static_cast<size_t>(kImages) * kImageBytes, 0);
  for (size_t i = 0; i < b.size(); ++i)
    if ((i % kImageBytes) / 48 > 10 && (i % kImageBytes) / 48 < 38 && i % 48 > 12 && i % 48 < 36)
      b[i] = static_cast<uint8_t>((i * 13 + static_cast<size_t>(seed)) % 200 + 1);
  return b;
}

// One patient with one examination and 50 measurements, each pointing at its own Data row of
// 230,400 image bytes. When the engine gives no database, fresh stays null and nothing else is set
// up.
struct Practice {
  explicit Practice(db::Engine engine) {
    std::string why;
    fresh = schema::TestDatabase::create(engine, true, &why);
    if (!fresh) return;
    db::Database& d = fresh->db();
    home = fresh->folder();
    db::Table t(d);
    Check(t.open("Patient"));
    Check(t.append());
    Check(t.setValues({{"NOM", db::Value("ROUSSEAU")}, {"PRENOM", db::Value("Camille")},
                       {"BIRTHDT", db::Value(QDate(1984, 6, 2))}, {"POINTURE", db::Value("39")},
                       {"TAILLE", db::Value("168")}}));
    Check(t.post());
    patient = t.lastInsertId();
    Check(d.execute("INSERT INTO \"Examen\" (\"FK_PAT\", \"INTITULE\") VALUES (?, ?)",
                    {db::Value(patient), db::Value("Bilan")}));
    exam = Last(d, "Examen", "PK_EXA");
    for (int m = 0; m < kMeasures; ++m) {
      // The Data row goes in first, because the Mesure row stores its key in FK_DAT, read back
      // with Last right after the insert.
      Check(d.execute("INSERT INTO \"Data\" (\"TypeAcq\", \"NbImages\", \"DimImage\", \"Data\", "
                      "\"Zipped\") VALUES (?, ?, ?, ?, ?)",
                      {db::Value(2), db::Value(kImages), db::Value(kImageBytes), db::Value(Images(m)),
                       db::Value(0)}));
      Check(d.execute("INSERT INTO \"Mesure\" (\"FK_EXA\", \"TYPE\", \"NBIMAGE\", \"FK_DAT\") "
                      "VALUES (?, ?, ?, ?)",
                      {db::Value(exam), db::Value("D"), db::Value(kImages),
                       db::Value(Last(d, "Data", "ID_Acq"))}));
    }
    // Taken once all rows of the practice are in: these are the highest keys that belong to it,
    // and Forget deletes what lies above them.
    keepExam = exam;
    keepData = Last(d, "Data", "ID_Acq");
    keepMes = Last(d, "Mesure", "PK_MES");
    file = home / "rousseau.VDI";
  }
  // Gives the key of the row just inserted, provided that keys rise and nobody else inserts in
  // between. Callers insert first: on an empty table MAX yields one row holding null, not a key.
  static int64_t Last(db::Database& d, const char* table, const char* key) {
    db::ResultSet rs;
    Check(d.query("SELECT MAX(" + db::Database::quote(key) + ") FROM " + db::Database::quote(table), {}, &rs));
    return rs.rows[0][0].asInt64();
  }
  // The rows an import or its floor added, removed.
  void Forget() {
    // Mesure goes first because its rows point at both Data and Examen; the other order would
    // leave references to deleted rows on the way.
    db::Database& d = fresh->db();
    Check(d.execute("DELETE FROM \"Mesure\" WHERE \"PK_MES\" > ?", {db::Value(keepMes)}));
    Check(d.execute("DELETE FROM \"Data\" WHERE \"ID_Acq\" > ?", {db::Value(keepData)}));
    Check(d.execute("DELETE FROM \"Examen\" WHERE \"PK_EXA\" > ?", {db::Value(keepExam)}));
  }
  // The folders lie below the test database's own, so exchanged files stay with it.
  vard99::ExchangeFolders Folders() const { return {home / "Movies", home / "Mails", home / "Attached"}; }

  std::unique_ptr<schema::TestDatabase> fresh;
  fs::path home, file;
  int64_t patient = 0, exam = 0, keepExam = 0, keepData = 0, keepMes = 0;
};

// 200 examinations of three measurements, each acquisition 1 MB.
constexpr int kLargeExams = 200;
constexpr int kLargeMeasures = 3;
// 455 * 2,304 = 1,048,320 bytes, 256 short of 1,048,576.
constexpr int kLargeImages = 455;  // of 2,304 bytes: 1 MB

// Same footprint as Images, with the seed spread by 31. Seeds run from 0 to 599, and as 31 and 200
// share no factor, the pattern comes back only after 200 seeds; neighbouring acquisitions
// therefore differ.
db::Bytes LargeImages(int seed) {
  db::Bytes b(static_cast<size_t>(kLargeImages) * kImageBytes, 0);
  for (size_t i = 0; i < b.size(); ++i)
    if ((i % kImageBytes) / 48 > 10 && (i % kImageBytes) / 48 < 38 && i % 48 > 12 && i % 48 < 36)
      b[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(seed) * 31) % 200 + 1);
  return b;
}

// The large counterpart of Practice, with the same key marks and the same Forget, but with a list
// of examinations, since the export is given all 200 keys.
struct LargePractice {
  explicit LargePractice(db::Engine engine) {
    std::string why;
    fresh = schema::TestDatabase::create(engine, true, &why);
    if (!fresh) return;
    db::Database& d = fresh->db();
    home = fresh->folder();
    file = home / "martin.VDI";
    // One transaction spans the 1,401 inserts, which spares a commit for each. Last runs on the
    // same connection and so sees the rows not yet committed.
    db::Transaction t(d);
    Check(d.execute("INSERT INTO \"Patient\" (\"NOM\", \"PRENOM\") VALUES (?, ?)",
                    {db::Value("MARTIN"), db::Value("Paul")}));
    patient = Practice::Last(d, "Patient", "PK_PAT");
    for (int e = 0; e < kLargeExams; ++e) {
      Check(d.execute("INSERT INTO \"Examen\" (\"FK_PAT\", \"INTITULE\") VALUES (?, ?)",
                      {db::Value(patient), db::Value("Suivi " + std::to_string(e + 1))}));
      const int64_t exam = Practice::Last(d, "Examen", "PK_EXA");
      exams.push_back(exam);
      for (int m = 0; m < kLargeMeasures; ++m) {
        Check(
            d.execute("INSERT INTO \"Data\" (\"TypeAcq\", \"NbImages\", \"DimImage\", \"Data\", "
                      "\"Zipped\") VALUES (?, ?, ?, ?, ?)",
                      {db::Value(2), db::Value(kLargeImages), db::Value(kImageBytes),
                       db::Value(LargeImages(e * kLargeMeasures + m)), db::Value(0)}));
        Check(
            d.execute("INSERT INTO \"Mesure\" (\"FK_EXA\", \"TYPE\", \"NBIMAGE\", \"FK_DAT\") "
                      "VALUES (?, ?, ?, ?)",
                      {db::Value(exam), db::Value("D"), db::Value(kLargeImages),
                       db::Value(Practice::Last(d, "Data", "ID_Acq"))}));
      }
    }
    Check(t.commit());
    // Examinations were inserted in turn, so the last key collected is the highest.
    keepExam = exams.back();
    keepData = Practice::Last(d, "Data", "ID_Acq");
    keepMes = Practice::Last(d, "Mesure", "PK_MES");
  }
  void Forget() {
    db::Database& d = fresh->db();
    Check(d.execute("DELETE FROM \"Mesure\" WHERE \"PK_MES\" > ?", {db::Value(keepMes)}));
    Check(d.execute("DELETE FROM \"Data\" WHERE \"ID_Acq\" > ?", {db::Value(keepData)}));
    Check(d.execute("DELETE FROM \"Examen\" WHERE \"PK_EXA\" > ?", {db::Value(keepExam)}));
  }
  vard99::ExchangeFolders Folders() const {
    return {home / "Movies", home / "Mails", home / "Attached"};
  }

  std::unique_ptr<schema::TestDatabase> fresh;
  fs::path home, file;
  int64_t patient = 0, keepExam = 0, keepData = 0, keepMes = 0;
  std::vector<int64_t> exams;
};

// The practice of each engine, made at its first use; none when the engine is not configured.
template <class Kind>
Kind* PracticeFor(db::Engine engine) {
  // Each Kind has its own pair, as a template's static exists once per instantiation. The 600 MB
  // of the large practice are thus generated only if a large benchmark runs. An engine without a
  // database keeps its empty object and is not tried again.
  static std::unique_ptr<Kind> practices[2];
  auto& p = practices[engine == db::Engine::Sqlite ? 0 : 1];
  if (!p) p = std::make_unique<Kind>(engine);
  return p->fresh ? p.get() : nullptr;
}

LargePractice* LargePracticeOf(db::Engine engine) { return PracticeFor<LargePractice>(engine); }

void ExportLarge(benchmark::State& state, db::Engine engine) {
  LargePractice* p = LargePracticeOf(engine);
  if (p == nullptr) return state.SkipWithError("engine not configured");
  for (auto _ : state) {
    const auto out = vard99::WriteExchangeFile(
        p->fresh->db(), {p->patient, p->exams, false, p->file}, p->Folders(), {});
    // A negative file count means failure; the measure count must be 200 * 3 = 600, so an
    // incomplete export is not timed as a good one.
    if (out.files < 0 || out.measures != kLargeExams * kLargeMeasures) Fail("export: " + out.error);
  }
}

void ImportLarge(benchmark::State& state, db::Engine engine) {
  LargePractice* p = LargePracticeOf(engine);
  if (p == nullptr) return state.SkipWithError("engine not configured");
  // ExportLarge leaves its file behind and it is used again here. It is written, untimed, only
  // when that benchmark did not run, as with a filter on the command line.
  if (!fs::exists(p->file) &&
      vard99::WriteExchangeFile(p->fresh->db(), {p->patient, p->exams, false, p->file},
                                p->Folders(), {})
              .files < 0)
    Fail("no file to import");
  vard99::ExchangeImportSettings s;
  s.folders = p->Folders();
  // The settings file and the unpacking folder are given inside the test folder, so the import
  // does not touch those of an installation.
  s.settingsFile = p->home / "kostra.ini";
  s.unpackRoot = p->home / "data.bak";
  for (auto _ : state) {
    const auto in = vard99::ReadExchangeFile(p->fresh->db(), p->file, s, {});
    if (!in.ok || in.measures != kLargeExams * kLargeMeasures) Fail("import: " + in.error);
    state.PauseTiming();
    // Without this, each further iteration would import into a database grown by another 600
    // acquisitions. The deletes are not part of an import, so the timer is paused.
    p->Forget();
    state.ResumeTiming();
  }
}

Practice* PracticeOf(db::Engine engine) { return PracticeFor<Practice>(engine); }

void Export(benchmark::State& state, db::Engine engine) {
  Practice* p = PracticeOf(engine);
  if (p == nullptr) return state.SkipWithError("engine not configured");
  for (auto _ : state) {
    const auto out = vard99::WriteExchangeFile(p->fresh->db(), {p->patient, {p->exam}, false, p->file},
                                               p->Folders(), {});
    if (out.files < 0 || out.measures != kMeasures) Fail("export: " + out.error);
  }
}

// The same rows read by bare queries, their bytes written by libzip.
void ExportFloor(benchmark::State& state, db::Engine engine) {
  Practice* p = PracticeOf(engine);
  if (p == nullptr) return state.SkipWithError("engine not configured");
  db::Database& d = p->fresh->db();
  for (auto _ : state) {
    // The patient, examination and measurement rows are fetched for the cost of reading them; only
    // the Data rows go on to the file.
    db::ResultSet pat, exa, mes, acq;
    Check(d.query("SELECT * FROM \"Patient\" WHERE \"PK_PAT\" = ?", {db::Value(p->patient)}, &pat));
    Check(d.query("SELECT * FROM \"Examen\" WHERE \"PK_EXA\" = ?", {db::Value(p->exam)}, &exa));
    Check(d.query("SELECT * FROM \"Mesure\" WHERE \"FK_EXA\" = ?", {db::Value(p->exam)}, &mes));
    Check(d.query("SELECT d.* FROM \"Data\" d JOIN \"Mesure\" m ON m.\"FK_DAT\" = d.\"ID_Acq\" "
                  "WHERE m.\"FK_EXA\" = ?",
                  {db::Value(p->exam)}, &acq));
    // Made and removed within each iteration, so the temporary folder's cost counts towards the
    // floor.
    QTemporaryDir dir;
    const fs::path bytes = fs::path(dir.path().toStdString()) / "TmpData.MB";
    {
      // The inner block closes the stream, so all bytes are on file before the archive is written
      // from it.
      std::ofstream out(bytes, std::ios::binary);
      for (const auto& r : acq.rows)
        for (const auto& v : r) {
          // Columns are not told apart: whatever bytes a value holds are written, and the image
          // far outweighs the rest.
          const auto span = v.bytesInPlace();
          out.write(reinterpret_cast<const char*>(span.data()), static_cast<std::streamsize>(span.size()));
        }
    }
    if (platform::archive::writeArchive(p->home / "floor.zip", {bytes}, {}, nullptr) != 1) Fail("zip");
  }
}

void Import(benchmark::State& state, db::Engine engine) {
  Practice* p = PracticeOf(engine);
  if (p == nullptr) return state.SkipWithError("engine not configured");
  // Written afresh before the loop, so this benchmark does not depend on Export having run, and
  // the writing is not timed.
  if (vard99::WriteExchangeFile(p->fresh->db(), {p->patient, {p->exam}, false, p->file}, p->Folders(), {}).files < 0)
    Fail("no file to import");
  vard99::ExchangeImportSettings s;
  s.folders = p->Folders();
  s.settingsFile = p->home / "kostra.ini";
  s.unpackRoot = p->home / "data.bak";
  for (auto _ : state) {
    const auto in = vard99::ReadExchangeFile(p->fresh->db(), p->file, s, {});
    if (!in.ok || in.measures != kMeasures) Fail("import: " + in.error);
    state.PauseTiming();
    p->Forget();
    state.ResumeTiming();
  }
}

// libzip's extraction of the same file, and the same rows inserted bare in one transaction.
void ImportFloor(benchmark::State& state, db::Engine engine) {
  Practice* p = PracticeOf(engine);
  if (p == nullptr) return state.SkipWithError("engine not configured");
  if (vard99::WriteExchangeFile(p->fresh->db(), {p->patient, {p->exam}, false, p->file}, p->Folders(), {}).files < 0)
    Fail("no file to import");
  // Generated before the loop, with the seeds the practice used, so the floor inserts the same
  // image bytes without timing their making.
  std::vector<db::Bytes> images;
  for (int m = 0; m < kMeasures; ++m) images.push_back(Images(m));
  db::Database& d = p->fresh->db();
  for (auto _ : state) {
    QTemporaryDir dir;
    // The unpacked files are not read: the inserts take their bytes from memory, which leaves
    // parsing out of the floor.
    if (platform::archive::extractArchive(p->file, dir.path().toStdString(), {}, nullptr, nullptr) < 0)
      Fail("unzip");
    // Opened anew in each iteration, around 101 inserts: one examination, 50 Data rows and 50
    // Mesure rows.
    db::Transaction t(d);
    Check(d.execute("INSERT INTO \"Examen\" (\"FK_PAT\", \"INTITULE\") VALUES (?, ?)",
                    {db::Value(p->patient), db::Value("Bilan")}));
    const int64_t exam = Practice::Last(d, "Examen", "PK_EXA");
    for (int m = 0; m < kMeasures; ++m) {
      Check(d.execute("INSERT INTO \"Data\" (\"TypeAcq\", \"NbImages\", \"DimImage\", \"Data\", "
                      "\"Zipped\") VALUES (?, ?, ?, ?, ?)",
                      {db::Value(2), db::Value(kImages), db::Value(kImageBytes), db::Value(images[static_cast<size_t>(m)]),
                       db::Value(0)}));
      Check(d.execute("INSERT INTO \"Mesure\" (\"FK_EXA\", \"TYPE\", \"NBIMAGE\", \"FK_DAT\") "
                      "VALUES (?, ?, ?, ?)",
                      {db::Value(exam), db::Value("D"), db::Value(kImages),
                       db::Value(Practice::Last(d, "Data", "ID_Acq"))}));
    }
    // The commit is timed as part of the floor. Forget comes after it, so the deletes stay out of
    // this transaction as well as out of the timing.
    Check(t.commit());
    state.PauseTiming();
    p->Forget();
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(Export, SQLite, db::Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ExportFloor, SQLite, db::Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Import, SQLite, db::Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ImportFloor, SQLite, db::Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
// One iteration and one repetition, set here so that they take precedence over the general
// repetition count: a single run already moves some 600 MB.
BENCHMARK_CAPTURE(ExportLarge, SQLite, db::Engine::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);
// Registered after ExportLarge, and benchmarks run in order of registration by default, so the
// file is normally there already.
BENCHMARK_CAPTURE(ImportLarge, SQLite, db::Engine::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);
BENCHMARK_CAPTURE(Export, PostgreSQL, db::Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ExportFloor, PostgreSQL, db::Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Import, PostgreSQL, db::Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ImportFloor, PostgreSQL, db::Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ExportLarge, PostgreSQL, db::Engine::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);
BENCHMARK_CAPTURE(ImportLarge, PostgreSQL, db::Engine::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times, 3)) return 1;
  // Goal: at most 2 each.
  for (const char* engine : {"SQLite", "PostgreSQL"}) {
    const std::string e = engine;
    // The joined names are temporaries that live until the call returns, which is as long as the
    // pointers passed here are valid.
    bench::PrintRatio(times, ("Export/" + e).c_str(), ("ExportFloor/" + e).c_str(),
                      ("export / bare reads and zip (" + e + ")").c_str());
    bench::PrintRatio(times, ("Import/" + e).c_str(), ("ImportFloor/" + e).c_str(),
                      ("import / unzip and bare inserts (" + e + ")").c_str());
    // The large patient has no bare floor; its export is measured against its import instead.
    bench::PrintRatio(times, ("ExportLarge/" + e).c_str(), ("ImportLarge/" + e).c_str(),
                      ("600 acquisitions of 1 MB: export / import (" + e + ")").c_str());
  }
  return 0;
}
