// The video page and its measuring overlay beside the main window on the started library,
// with the simulated camera chosen in the settings file and a film of numbered plain
// colours the test writes (4 s at 25 images a second).
#pragma once

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ini.h"
#include "posture/tfm_tool_mesure.h"
#include "posture/tfm_video.h"
#include "posture/video_window.h"
#include "shell/tests/started_library/analysis_page_fixture.h"
#include "simulators/simulated_camera.h"

namespace vard99::testing {

class VideoPageTest : public AnalysisPageTest {
 protected:
  static constexpr int kFilmFrames = 100;

  void SetUp() override {
    AnalysisPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    programIni().writeString("Video", "Camera", "simulated");
    std::filesystem::create_directories(config_.MoviesFolder);
    auto tool = std::make_unique<TfmToolMesure>(config_);
    tool_ = tool.get();
    app_->AdoptWindow("TfmToolMesure", std::move(tool));
    auto video = std::make_unique<TfmVideo>(config_, &data());
    video_ = video.get();
    app_->AdoptWindow("TfmVideo", std::move(video));
  }

  // The test film under `name` in the movies folder.
  void WriteFilm(const std::string& name) {
    simulators::SimulatedCamera camera;
    ASSERT_TRUE(camera.Start(config_.MoviesFolder / name));
    for (int i = 0; i < kFilmFrames; ++i) ASSERT_TRUE(camera.AddFrame());
    ASSERT_TRUE(camera.Stop());
  }
  // The measurement row of slot 1 (or the given slot) under the cursor.
  platform::db::Table& Row(int slot = 1) {
    platform::db::Table& mes = data().tMes;
    EXPECT_TRUE(mes.locate("PK_MES", platform::db::Value(int64_t{model().Slot(slot).MeasureKey})));
    return mes;
  }
  void Link(const char* field, const std::string& name, const char* flag, int64_t offset, int slot = 1) {
    platform::db::Table& mes = Row(slot);
    ASSERT_OK(mes.edit());
    ASSERT_OK(mes.setValue(field, platform::db::Value(name)));
    ASSERT_OK(mes.setValue(flag, platform::db::Value(offset)));
    ASSERT_OK(mes.post());
  }
  // The film's image number shown in the frame, -1 when none yet.
  int ShownImage() const {
    const QImage& frame = video_->Frame()->Frame();
    if (frame.isNull()) return -1;
    return simulators::SimulatedCamera::NumberOf(frame.pixel(frame.width() / 2, frame.height() / 2));
  }
  // Waits (bounded) for the frame to show the image.
  bool WaitForImage(int image) {
    for (int i = 0; i < 200 && ShownImage() != image; ++i) QTest::qWait(25);
    return ShownImage() == image;
  }

  TfmVideo* video_ = nullptr;
  TfmToolMesure* tool_ = nullptr;
};

}  // namespace vard99::testing
