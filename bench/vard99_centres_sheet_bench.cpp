// The spreadsheet export's centres-of-pressure sheet of four coupled recordings of 4096
// samples (40 Hz, 102.4 s) recorded on the simulated plate and the posture-plate peer:
// the sheet built and the workbook written to .xlsx, against the floor of the library
// calls that give its numbers (VDGraphPost and VDGetCgCoord per image and foot) plus
// libxlsxwriter writing the same cells as numbers from arrays. Printed as the ratio of
// the medians (goal 2).
#include <benchmark/benchmark.h>

#include <xlsxwriter.h>

#include <QDir>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/workbook/workbook_files.h"
#include "posture/tests/started_library/posture_graph_fixture.h"
#include "ratio_reporter.h"
#include "reports/xl_sheets.h"

namespace vard99::testing {
namespace {

constexpr int kDurationMs = 102400;
constexpr int kFrequency = 40;
constexpr int kSlots = 4;
constexpr uint8_t kBase = 3;

class CentresSheetBench : public PostureGraphTest {};

void Sheet(benchmark::State& state, const XlExport* x, std::string file) {
  for (auto _ : state) {
    platform::workbook::Workbook book;
    platform::workbook::Sheet* sheet = book.addSheet("Centres de pression", nullptr);
    ExporteCentres(*sheet, *x);
    std::string error;
    if (!platform::workbook::writeWorkbook(file, book, &error)) state.SkipWithError(error.c_str());
  }
}

// The floor: the library's numbers of the four slots, written by libxlsxwriter alone.
void Floor(benchmark::State& state, const TMesures* model, std::string file) {
  const char* titles[] = {"X - Pied gauche", "Y - Pied gauche", "X - Pied droit",
                          "Y - Pied droit",  "X - Global",      "Y - Global"};
  for (auto _ : state) {
    lxw_workbook* book = workbook_new(file.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Centres de pression");
    for (int k = 0; k < kSlots; ++k) {
      const TMesureSlot& s = model->Slot(k + 1);
      std::vector<uint8_t> a, b;
      VDGraphPost(s.PostureKey, 0, kBase, &a, &b);
      const auto gx = StreamValues<float>(a);
      const auto gy = StreamValues<float>(b);
      const auto column = static_cast<lxw_col_t>(7 * k + 1);
      for (int t = 0; t < 6; ++t) worksheet_write_string(sheet, 0, column + t, titles[t], nullptr);
      for (int j = 1; j <= s.ImageCount; ++j) {
        float v[6] = {};
        VDGetCgCoord(s.AcqKey, static_cast<uint16_t>(j), 1, &v[0], &v[1]);
        VDGetCgCoord(s.AcqKey, static_cast<uint16_t>(j), 2, &v[2], &v[3]);
        v[4] = static_cast<size_t>(j) <= gx.size() ? gx[static_cast<size_t>(j - 1)] : 0;
        v[5] = static_cast<size_t>(j) <= gy.size() ? gy[static_cast<size_t>(j - 1)] : 0;
        for (int c = 0; c < 6; ++c)
          worksheet_write_number(sheet, static_cast<lxw_row_t>(j), column + c, v[c], nullptr);
      }
    }
    if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
  }
}

TEST_P(CentresSheetBench, FourCoupledSlotsAgainstLibraryAndLibxlsxwriter) {
  StartGraph();
  for (int slot = 1; slot <= kSlots; ++slot) {
    LoadCoupledKey(slot, RecordCoupledAt(kDurationMs, kFrequency));
    if (HasFatalFailure()) return;
  }
  model_->CurrentSlot = 1;
  ASSERT_EQ(model_->Slot(4).ImageCount, 4096);
  XlExport x{config_, data().DB, *model_, {1, 2, 3, 4}, false, false, {}, {}, kBase, {}, {}};
  const std::string folder = QDir::tempPath().toStdString();
  benchmark::RegisterBenchmark("sheet", Sheet, &x, folder + "/vard_centres_sheet.xlsx")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("floor", Floor, model_.get(), folder + "/vard_centres_floor.xlsx")
      ->Unit(benchmark::kMillisecond);
  int argc = 1;
  char name[] = "vard99_centres_sheet_bench";
  char* argv[] = {name, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "sheet/median", "floor/median",
                    "centres-of-pressure sheet of four coupled slots built and written / library "
                    "calls and libxlsxwriter (goal 2)");
  std::filesystem::remove(folder + "/vard_centres_sheet.xlsx");
  std::filesystem::remove(folder + "/vard_centres_floor.xlsx");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, CentresSheetBench, ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing
