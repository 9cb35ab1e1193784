// The video export of a 400-image measurement of the simulated plate: every image
// rendered by the library into the hand-over bitmap, read back and added to the AVI
// writer as a 500 x 500 Motion JPEG frame, against the floor of the same 400
// VDSaveToFile calls alone. Printed as the ratio of the medians of five runs (goal 1.5).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "footprint/tests/footprint_fixture.h"
#include "platform/avi_writer.h"
#include "ratio_reporter.h"
#include "main_window/video_frames.h"

namespace vard99::testing {
namespace {

constexpr int kSeconds = 4;
constexpr int kRate = 100;
constexpr int kFrames = kSeconds * kRate;
constexpr int kRuns = 5;
const QSize kFrame(500, 500);

struct Measure {
  int32_t key;
  uint8_t foot;
  uint8_t mode;
  int32_t images;  // with the global image
};

bool Render(const Measure& m, int32_t frame) {
  // The recording may hold a few images less than asked: the first ones come again.
  return RenderImage(m.key, (frame - 1) % m.images + 1, m.foot, m.mode, kFrame);
}

void MotionJpegExport(benchmark::State& state, Measure m, std::filesystem::path file) {
  platform::AviFormat format;
  format.width = kFrame.width();
  format.height = kFrame.height();
  format.rate = kRate * 1000;
  format.codec = platform::AviCodec::MotionJpeg;
  for (auto _ : state) {
    platform::AviWriter writer;
    std::string error;
    if (!writer.Start(file, format) ||
        !AddRenderedFrames(writer, kFrames, [&](int32_t f) { return Render(m, f); }, {}, error) ||
        !writer.Finish() || !writer.Commit())
      state.SkipWithError(error.empty() ? writer.Error().c_str() : error.c_str());
  }
}

void SaveToFileAlone(benchmark::State& state, Measure m) {
  for (auto _ : state)
    for (int32_t f = 1; f <= kFrames; ++f)
      if (!Render(m, f)) state.SkipWithError("VDSaveToFile failed");
}

class VideoExportBench : public FootprintTest {};

TEST_P(VideoExportBench, AgainstTheLibraryRenderingAlone) {
  QTemporaryDir work;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(work.path().toStdString());
  Start("step");
  VDSetParamAcq(kDynamic, kSeconds, kRate);
  const int32_t key = VDCreate(kDynamic, 70, nullptr, true, false);
  ASSERT_GE(key, 1);
  const MeasureRows rows = AddMeasure('D', key);
  Select(rows);
  ASSERT_EQ(model_->LoadSlot(1, key), kSlotLoaded);
  const TMesureSlot& s = model_->Slot(1);
  const Measure m{s.AcqKey, s.Foot, s.DisplayMode, s.ImageCount + 1};
  std::printf("%d images recorded, %d frames written\n", s.ImageCount, kFrames);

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
