// The synchronised animation of the video page at 50 images a second: each step moves
// the pressure image on and seeks the linked film to the same instant; timed from
// SeekToImage until the frame reaches the page's sink, against the 20 ms an image has at
// 50 Hz. Printed as the ratio of the median step to 20 ms (goal 0.5 or less).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "footprint/tests/footprint_fixture.h"
#include "platform/ini.h"
#include "posture/tfm_video.h"
#include "posture/video_window.h"
#include "simulators/simulated_camera.h"

namespace vard99::testing {
namespace {

constexpr int kRate = 50;
constexpr int kSeconds = 2;
constexpr double kPeriodMs = 1000.0 / kRate;
constexpr int kSteps = 80;
constexpr int kWaitLimitMs = 2000;

class VideoSyncBench : public FootprintTest {};

TEST_P(VideoSyncBench, SeekUntilTheFrameIsShown) {
  Start("step");
  const MeasureRows rows = Load(1, kDynamic, 'D');
  ASSERT_GE(model_->Slot(1).ImageCount, 2);
  std::filesystem::create_directories(config_.MoviesFolder);
  simulators::SimulatedCamera camera;
  ASSERT_TRUE(camera.Start(config_.MoviesFolder / "walk.avi"));
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(camera.AddFrame());
  ASSERT_TRUE(camera.Stop());
  platform::db::Table& mes = data().tMes;
  ASSERT_TRUE(mes.locate("PK_MES", platform::db::Value(int64_t{model_->Slot(1).MeasureKey})));
  ASSERT_OK(mes.edit());
  ASSERT_OK(mes.setValue("VIDEO_LEFT", platform::db::Value(std::string("walk.avi"))));
  ASSERT_OK(mes.setValue("FLAG1", platform::db::Value(int64_t{1000000})));
  ASSERT_OK(mes.post());

  TfmVideo page(config_, &data());
  page.setMeasures(model_.get());
  page.resize(1100, 700);
  page.show();
  page.LoadMeasureVideo();
  ASSERT_TRUE(page.PlaybackActive());

  std::vector<double> steps;
  TMesureSlot& s = model_->Slot(1);
  for (int i = 0; i < kSteps; ++i) {
    s.CurrentImage = i % std::max(2, page.DoraImageCount()) + 1;
    const uint64_t before = page.Frame()->FramesShown();
    QElapsedTimer clock;
    clock.start();
    page.SeekToImage();
    while (page.Frame()->FramesShown() == before && clock.elapsed() < kWaitLimitMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    steps.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::sort(steps.begin(), steps.end());
  const double median = steps[steps.size() / 2];
  std::printf("median seek to frame %.2f ms over %d steps at %d Hz\n", median, kSteps, kRate);
  std::printf("ratio %.3f (seek until the frame is shown / %.0f ms, goal <= 0.5)\n", median / kPeriodMs,
              kPeriodMs);
  (void)rows;
  (void)kSeconds;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, VideoSyncBench, ::testing::Values(platform::db::Engine::Sqlite));

}  // namespace
}  // namespace vard99::testing
