#pragma once
// The video page's Motion JPEG export of a recorded measurement, 400 frames of 500 x 500
// at 100 frames a second, as the benchmarks time it: each frame drawn by the library
// (RenderImage) and written into one AVI file.
#include <benchmark/benchmark.h>

#include <QSize>
#include <cstdint>
#include <filesystem>
#include <string>

#include "main_window/video_frames.h"
#include "platform/avi_writer.h"

namespace vard99::testing {

inline constexpr int kExportRate = 100;
inline constexpr int kExportFrames = 400;
inline const QSize kExportFrame(500, 500);

struct ExportedMeasure {
  int32_t key;
  uint8_t foot;
  DisplayMode mode;
  int32_t images;  // with the global image
};

inline bool RenderExportFrame(const ExportedMeasure& m, int32_t frame) {
  // The recording may hold a few images less than asked: the first ones come again.
  return RenderImage(m.key, (frame - 1) % m.images + 1, m.foot, m.mode, kExportFrame);
}

inline void MotionJpegExport(benchmark::State& state, ExportedMeasure m,
                             std::filesystem::path file) {
  platform::AviFormat format;
  format.width = kExportFrame.width();
  format.height = kExportFrame.height();
  format.rate = kExportRate * 1000;
  format.codec = platform::AviCodec::MotionJpeg;
  for (auto _ : state) {
    platform::AviWriter writer;
    std::string error;
    const auto render = [&](int32_t f) { return RenderExportFrame(m, f); };
    if (!writer.Start(file, format) ||
        !AddRenderedFrames(writer, kExportFrames, render, {}, error) || !writer.Finish() ||
        !writer.Commit())
      state.SkipWithError(error.empty() ? writer.Error().c_str() : error.c_str());
  }
}

}  // namespace vard99::testing
