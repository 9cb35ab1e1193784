// What the tests of the live posture windows share: the connected plate replaced by a
// simulated 40 x 40 plate whose images the test draws (a footprint whose centre of
// pressure it chooses), the fake clock, a host window that keeps the messages posted to
// it, and the patient positioning message answered.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "plates/connected_plate.h"
#include "plates/tests/plate_test_devices.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/tests/qt_test_app.h"
#include "simulators/simulated_plate.h"

namespace vardbox::testing {

constexpr int kPlateSide = 40;
constexpr int kPlateSensors = kPlateSide * kPlateSide;

// A native plate whose k-th image (from 1) the test draws; it also notes the scans a
// static image was asked to average at each read.
class DrawnPlate : public simulators::SimulatedPlate {
 public:
  using Script = std::function<void(int read, std::span<uint8_t> image)>;

  explicit DrawnPlate(Script script) : SimulatedPlate(kPlateSide), script_(std::move(script)) {}
  int Reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
  }
  // Counting starts again (the plate's open reads a couple of images first).
  void Restart() {
    std::lock_guard lock(mutex_);
    reads_ = 0;
    scans_.clear();
  }
  std::vector<int> ScansAtRead() const {
    std::lock_guard lock(mutex_);
    return scans_;
  }

 protected:
  int ReadPending(simulators::PlatePipe pipe, std::span<uint8_t> buffer) override {
    SimulatedPlate::ReadPending(pipe, buffer);  // the triggered image is dropped
    if (pipe != simulators::PlatePipe::kData || buffer.size() < kPlateSensors) return 0;
    std::fill_n(buffer.begin(), kPlateSensors, 0);
    scans_.push_back(StaticNbScan);
    script_(++reads_, buffer.first(kPlateSensors));
    return kPlateSensors;
  }

 private:
  Script script_;
  int reads_ = 0;
  std::vector<int> scans_;
};

// A square footprint of 4 x 4 equal sensors whose centre of pressure is (column, line),
// each a whole number plus a half.
inline void Footprint(std::span<uint8_t> image, int firstColumn, int firstLine) {
  for (int line = firstLine; line < firstLine + 4; ++line) {
    std::fill_n(image.begin() + line * kPlateSide + firstColumn, 4, 120);
  }
}

class LiveWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    savedScans_ = StaticNbScan;
    savedThreshold_ = SensorThreshold;
    StaticNbScan = 10;
    SensorThreshold = 10;
    HostWnd = &host_;
    platform::setMessageHandler(&host_, [this](uint32_t msg, int64_t w, int64_t l) -> int64_t {
      posted_.push_back({msg, w, l});
      return 0;
    });
  }
  void TearDown() override {
    WaitForSoundsLoaded();
    platform::setMessageHandler(&host_, {});
    ConnectedPlate.Close();
    StaticNbScan = savedScans_;
    SensorThreshold = savedThreshold_;
    Idle = true;
    Paused = false;
  }

  // The connected plate becomes one drawn by `script`.
  DrawnPlate* UsePlate(DrawnPlate::Script script) {
    auto device = std::make_unique<DrawnPlate>(std::move(script));
    DrawnPlate* plate = device.get();
    ConnectedPlate.SetTransport(std::move(device));
    EXPECT_EQ(ConnectedPlate.Open("MELKA", *plates_), 1);
    plate->Restart();
    return plate;
  }

  // Qt's sample cache, freed at the end of the test program, waits for its loading thread
  // while holding the lock that thread needs: a sound still loading then hangs the exit.
  // A probe of each written sound shares the cached sample and is ready once it is.
  void WaitForSoundsLoaded() {
    for (const char* file : written_) {
      QSoundEffect probe;
      probe.setSource(QUrl::fromLocalFile(QString::fromStdString((home_.folder() / file).string())));
      QDeadlineTimer deadline(5000);
      while (probe.status() != QSoundEffect::Ready && probe.status() != QSoundEffect::Error &&
             !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    written_.clear();
  }

  // The sound files in the home folder: a short silence each.
  void WriteSounds(bool ant, bool lat) {
    if (ant) written_.push_back("AlarmAnt.wav");
    if (lat) written_.push_back("AlarmLat.wav");
    for (const char* file : written_) home_.write(file, SilentWave());
  }
  // 100 samples of 16-bit mono PCM at 8000 Hz.
  static std::string SilentWave() {
    constexpr uint32_t kSamples = 100, kRate = 8000, kDataBytes = kSamples * 2;
    std::string w;
    auto u32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xFF); };
    auto u16 = [&w](uint16_t v) { w += char(v & 0xFF); w += char(v >> 8); };
    w += "RIFF";
    u32(36 + kDataBytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(kDataBytes);
    w.append(kDataBytes, '\0');
    return w;
  }

  // Messages posted to the host window since the start, once delivered.
  struct Posted {
    uint32_t msg;
    int64_t wParam;
    int64_t lParam;
  };
  const std::vector<Posted>& PostedToHost() {
    QCoreApplication::processEvents();
    return posted_;
  }

  platform::FakeClock clock_;
  LibraryHome home_;
  std::vector<const char*> written_;  // the sound files of this test
  PlatesTable plates_;
  QObject host_;
  std::vector<Posted> posted_;
  uint8_t savedScans_ = 0;
  uint8_t savedThreshold_ = 0;
};

}  // namespace vardbox::testing
