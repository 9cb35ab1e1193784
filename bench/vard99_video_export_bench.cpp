// The video export of a 400-image measurement of the simulated plate: every image
// rendered by the library into the hand-over bitmap, read back and added to the AVI
// writer as a 500 x 500 Motion JPEG frame, against the floor of the same 400
// VDSaveToFile calls alone. Printed as the ratio of the medians of five runs (goal 1.5).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "footprint/tests/footprint_fixture.h"
#include "motion_jpeg_export.h"
#include "ratio_reporter.h"

namespace vard99::testing {
namespace {

constexpr int kRuns = 5;

void SaveToFileAlone(benchmark::State& state, ExportedMeasure m) {
  for (auto _ : state)
    for (int32_t f = 1; f <= kExportFrames; ++f)
      if (!RenderExportFrame(m, f)) state.SkipWithError("VDSaveToFile failed");
}

class VideoExportBench : public FootprintTest {};

TEST_P(VideoExportBench, AgainstTheLibraryRenderingAlone) {
  QTemporaryDir work;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(work.path().toStdString());
  Start("step");
  VDSetParamAcq(kDynamic, kExportFrames / kExportRate, kExportRate);
  const int32_t key = VDCreate(kDynamic, 70, nullptr, true, false);
  ASSERT_GE(key, 1);
  const MeasureRows rows = AddMeasure('D', key);
  Select(rows);
  ASSERT_EQ(model_->LoadSlot(1, key), kSlotLoaded);
  const TMesureSlot& s = model_->Slot(1);
  const ExportedMeasure m{s.AcqKey, s.Foot, s.DisplayMode, s.ImageCount + 1};
  std::printf("%d images recorded, %d frames written\n", s.ImageCount, kExportFrames);

  benchmark::RegisterBenchmark("motion_jpeg_export", MotionJpegExport, m,
                               std::filesystem::path(work.path().toStdString()) / "walk.avi")
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(kRuns);
  benchmark::RegisterBenchmark("save_to_file_alone", SaveToFileAlone, m)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(kRuns);
  int argc = 1;
  char name[] = "vard99_video_export_bench";
  char* argv[] = {name, nullptr};
  bench::Times times;
  ASSERT_TRUE(bench::RunAll(&argc, argv, &times));
  bench::PrintRatio(times, "motion_jpeg_export", "save_to_file_alone",
                    "400 Motion JPEG frames / 400 VDSaveToFile (median, goal 1.5)");
  std::filesystem::current_path(previous);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, VideoExportBench, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing
