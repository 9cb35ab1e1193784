// What the recording tests share: a simulated native plate that delivers frames at a
// pace of the fake clock, the settings a recording reads, the progress window, and a
// main window that keeps the video broadcasts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "plates/connected_plate.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "forms/progress_window.h"
#include "recording/tests/broadcast_listener.h"
#include "settings/tests/library_home.h"
#include "plates/tests/plate_test_devices.h"
#include "acquisition/acquisition.h"
#include "platform/clock.h"
#include "simulators/simulated_plate.h"

namespace vardbox::testing {

// The native plate of the tests: 40 x 40 sensors.
constexpr uint8_t kSide = 40;
constexpr int kSensors = kSide * kSide;
// A frame every 5 ms: a little slower than the plate's 250 frames a second at most.
constexpr uint32_t kFramePeriodMs = 5;
// Where a frame tells which read it came from.
constexpr int kMarkerSensor = 30 * kSide + 30;
// The value of a loaded sensor, above the tests' threshold of 10.
constexpr uint8_t kLoad = 50;

// A frame: empty, or a foot of 32 loaded sensors and the marker `marker`.
inline std::vector<uint8_t> Frame(bool loaded, uint8_t marker = 0) {
  std::vector<uint8_t> frame(kSensors, 0);
  if (!loaded) return frame;
  for (int line = 18; line < 22; ++line) {
    std::fill_n(frame.begin() + line * kSide + 16, 8, kLoad);
  }
  frame[kMarkerSensor] = marker;
  return frame;
}

// The marker of a read: its number from 10 on, so that it survives the plate's
// correction of weak images.
inline uint8_t Marker(int read) {
  return static_cast<uint8_t>(10 + read % 200);
}

// A native plate whose k-th read after `Script` returns Script's frame k, the fake
// clock moving on by one frame period at each read.
class PacedPlate : public simulators::SimulatedPlate {
 public:
  explicit PacedPlate(platform::FakeClock& clock) : SimulatedPlate(kSide), clock_(clock) {}

  void Script(std::function<std::vector<uint8_t>(int read)> frames) {
    std::lock_guard lock(mutex_);
    frames_ = std::move(frames);
    reads_ = 0;
  }
  int Reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
  }

 protected:
  int ReadPending(simulators::PlatePipe pipe, std::span<uint8_t> buffer) override {
    SimulatedPlate::ReadPending(pipe, buffer);  // the triggered image is dropped
    if (pipe != simulators::PlatePipe::kData) return 0;
    clock_.advance(kFramePeriodMs);
    const std::vector<uint8_t> frame = frames_ ? frames_(reads_++) : Frame(false);
    const std::size_t count = std::min(buffer.size(), frame.size());
    std::copy_n(frame.begin(), count, buffer.begin());
    return static_cast<int>(count);
  }

 private:
  platform::FakeClock& clock_;
  std::function<std::vector<uint8_t>(int read)> frames_;
  int reads_ = 0;
};

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SensorThreshold = 10;
    DynNbStart = 5;
    HyperTh = false;
    PostNbInit = 1;
    StaticNbScan = 10;
    LigneOff = false;
    CreateProgressForm();
    auto device = std::make_unique<PacedPlate>(clock_);
    device_ = device.get();
    plate_.SetTransport(std::move(device));
    ASSERT_EQ(plate_.Open("MELKA", *plates_), 1);
    plate_.Normalise = false;  // the markers are compared as read
  }
  void TearDown() override {
    ReleaseProgressForm();
    Idle = true;
  }

  // The marker of image k of the acquisition.
  uint8_t ImageMarker(int k) const {
    return acqui_.Images[k * std::size_t{kSensors} + kMarkerSensor];
  }
  bool ProgressShown() const { return ProgressForm() != nullptr && ProgressForm()->isVisible(); }


  platform::FakeClock clock_;
  LibraryHome home_;
  PlatesTable plates_;
  BroadcastListener broadcasts_;
  PacedPlate* device_ = nullptr;
  TPlate plate_;
  TAcqui acqui_;
};

}  // namespace vardbox::testing
