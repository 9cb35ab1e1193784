// The program on practices of 1 000, 10 000 and 100 000 patients and measurements
// (practice_templates.h), the library started on each: the chooser shown on the first
// patient and "TES" typed until TESTA is current, against the indexed queries that answer
// it alone (the page of patients at that name, TESTA's examinations, their measurements;
// goal 3); a click on a measurement in the chooser with its preview drawn (two
// measurements clicked in turn, so that each click loads its own), against the same at
// 1 000 (goal: within 20 %); and 400 frames of the video export of a recorded step,
// against the same at 1 000 (goal: within 10 %). Medians of five. SQLite always;
// PostgreSQL when the test server is configured.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "footprint/tests/footprint_fixture.h"
#include "motion_jpeg_export.h"
#include "practice_templates.h"
#include "ratio_reporter.h"
#include "records/tfm_load.h"

namespace vard99::testing {
namespace {

namespace db = platform::db;

// The figures of every size, kept for the ratios to the smallest practice.
bench::Times& AllTimes() {
  static bench::Times times;
  return times;
}

std::string Name(const char* what, db::Engine engine, int size) {
  return std::string(what) + "/" + schema::engineName(engine) + "/" + std::to_string(size);
}

template <int Size>
class PracticeBench : public FootprintTest {
 protected:
  void SetUp() override {
    const std::filesystem::path templates = bench::PracticeTemplates(Size);
    ASSERT_FALSE(templates.empty());
    const bench::PracticeCopies copies(templates);
    FootprintTest::SetUp();
  }

  void Run() {
    QTemporaryDir work;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(work.path().toStdString());
    const db::Engine engine = GetParam();
    Start("step");
    // The step clicked and exported, and a short one clicked in turn with it.
    VDSetParamAcq(kDynamic, kExportFrames / kExportRate, kExportRate);
    const int32_t step = VDCreate(kDynamic, 70, nullptr, true, false);
    ASSERT_GE(step, 1);
    VDSetParamAcq(kDynamic, 1, kExportRate);
    const int32_t other = VDCreate(kDynamic, 70, nullptr, true, false);
    ASSERT_GE(other, 1);
    const MeasureRows rows = AddMeasure('D', step);
    const int64_t otherMeasure = add("Mesure", {{"FK_EXA", rows.exam},
                                                {"TYPE", std::string("D")},
                                                {"FK_DAT", int64_t{other}}});
    ASSERT_EQ(count("Data"), Size + 1);
    ASSERT_EQ(count("Patient"), Size);
    Select(rows);
    ASSERT_EQ(model_->LoadSlot(1, step), kSlotLoaded);
    const TMesureSlot& s = model_->Slot(1);
    const ExportedMeasure m{s.AcqKey, s.Foot, s.DisplayMode, s.ImageCount + 1};

    TfmLoad chooser(config_, data());
    const auto exams = texts(
        "SELECT e.\"PK_EXA\" FROM \"Examen\" e JOIN \"Patient\" p ON p.\"PK_PAT\" = e.\"FK_PAT\" "
        "WHERE p.\"NOM\" = ?",
        {db::Value("TESTA")});
    ASSERT_EQ(exams.size(), 1u);
    const int64_t testaExam = std::stoll(exams[0]);
    const int64_t testa = std::stoll(texts(
        "SELECT \"PK_PAT\" FROM \"Patient\" WHERE \"NOM\" = ?", {db::Value("TESTA")})[0]);

    const auto search = [&](benchmark::State& state) {
      for (auto _ : state) {
        // The chooser opened on another patient than the one sought, as at the practice:
        // typing then moves the patient and its examinations and measurements follow.
        state.PauseTiming();
        (void)data().tPat.first();
        state.ResumeTiming();
        chooser.show();  // the three cursors read again, the search cleared
        for (const char* typed : {"T", "TE", "TES"}) chooser.edSearchPatChange(typed);
        chooser.hide();
        if (data().tPat.value("NOM").asString() != "TESTA") state.SkipWithError("not TESTA");
        // What the showing posted, run as the program's event loop runs it after a showing:
        // left queued, it piled up over the iterations and the sizes, and each post of a
        // later showing scanned the pile.
        QCoreApplication::processEvents();
      }
    };
    const auto queries = [&](benchmark::State& state) {
      for (auto _ : state) {
        db::ResultSet patients, exams, measures;
        if (!db().query("SELECT * FROM \"Patient\" WHERE \"NOM\" COLLATE vard_ci >= ? ORDER BY "
                        "\"NOM\" COLLATE vard_ci NULLS FIRST, \"PRENOM\" COLLATE vard_ci NULLS "
                        "FIRST, \"BIRTHDT\" NULLS FIRST, \"PK_PAT\" LIMIT 100",
                        {db::Value("TES")}, &patients) ||
            !db().query("SELECT * FROM \"Examen\" WHERE \"FK_PAT\" = ? ORDER BY \"PK_EXA\"",
                        {db::Value(testa)}, &exams) ||
            !db().query("SELECT * FROM \"Mesure\" WHERE \"FK_EXA\" = ? ORDER BY \"PK_MES\"",
                        {db::Value(testaExam)}, &measures) ||
            patients.rows.empty() || exams.rows.empty() || measures.rows.empty())
          state.SkipWithError("no rows");
        benchmark::DoNotOptimize(measures);
      }
    };
    const auto preview = [&](benchmark::State& state) {
      chooser.show();
      Select(rows);
      for (auto _ : state) {
        for (const int64_t measure : {rows.measure, otherMeasure}) {
          if (!data().tMes.locate("PK_MES", measure)) state.SkipWithError("no measurement");
          chooser.dbgMesureCellClick();  // the preview drawn at once
        }
      }
      chooser.hide();
    };
    const auto name = [&](const char* what) { return Name(what, engine, Size); };
    benchmark::RegisterBenchmark(name("chooser_search").c_str(), search)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name("indexed_queries").c_str(), queries)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name("preview_clicks").c_str(), preview)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name("video_export").c_str(), MotionJpegExport, m,
                                 std::filesystem::path(work.path().toStdString()) / "walk.avi")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    int argc = 1;
    char program[] = "vard99_practice_size_bench";
    char* argv[] = {program, nullptr};
    bench::Times times;
    const bool ran = bench::RunAll(&argc, argv, &times);
    benchmark::ClearRegisteredBenchmarks();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(ran);
    AllTimes().insert(times.begin(), times.end());
    Print(engine);
  }

  static void Print(db::Engine engine) {
    const bench::Times& times = AllTimes();
    const int first = bench::kPracticeSizes[0];
    const auto at = [&](const char* what) { return Name(what, engine, Size); };
    const auto atFirst = [&](const char* what) { return Name(what, engine, first); };
    std::printf("-- %s, %d patients and measurements\n", schema::engineName(engine), Size);
    bench::PrintRatio(times, at("chooser_search").c_str(), at("indexed_queries").c_str(),
                      "the chooser shown and searched / the indexed queries alone (goal: at most 3)");
    bench::PrintRatio(times, at("preview_clicks").c_str(), atFirst("preview_clicks").c_str(),
                      "two preview clicks / the same at 1 000 (goal: at most 1.2)");
    bench::PrintRatio(times, at("video_export").c_str(), atFirst("video_export").c_str(),
                      "400 video frames / the same at 1 000 (goal: at most 1.1)");
  }
};

using Practice1000 = PracticeBench<1000>;
using Practice10000 = PracticeBench<10000>;
using Practice100000 = PracticeBench<100000>;
TEST_P(Practice1000, ChooserPreviewAndVideo) { Run(); }
TEST_P(Practice10000, ChooserPreviewAndVideo) { Run(); }
TEST_P(Practice100000, ChooserPreviewAndVideo) { Run(); }
INSTANTIATE_PROGRAM_DB_TEST(Practice1000);
INSTANTIATE_PROGRAM_DB_TEST(Practice10000);
INSTANTIATE_PROGRAM_DB_TEST(Practice100000);

}  // namespace
}  // namespace vard99::testing
