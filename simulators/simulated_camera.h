// A camera for tests and the demo: numbered frames of plain colours, written as a Motion
// JPEG AVI file at 25 images a second, as a real camera's recording would be.
#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace platform {
class AviWriter;
}

namespace vard99::simulators {

class SimulatedCamera {
 public:
  static constexpr int kWidth = 320, kHeight = 240, kFramesPerSecond = 25;

  SimulatedCamera();
  ~SimulatedCamera();

  bool Start(const std::filesystem::path& file);
  bool AddFrame();
  // The file complete under its name.
  bool Stop();
  bool Recording() const { return writer_ != nullptr; }
  int FrameCount() const { return frames_; }

  // Frame n (from 0): its own colour, its number written on it.
  static QImage Picture(int n);
  // The frame number a colour stands for, -1 when none is near.
  static int NumberOf(QRgb colour);

 private:
  std::unique_ptr<platform::AviWriter> writer_;
  int frames_ = 0;
};

}  // namespace vard99::simulators
