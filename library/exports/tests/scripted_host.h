// What the recording export tests share: the host's buttons pressed from its message
// handlers while a recording runs, and a MELKA whose images the test draws.
#pragma once

#include <QTimer>
#include <algorithm>
#include <functional>
#include <mutex>
#include <span>

#include "settings/library_state.h"
#include "simulators/simulated_plate.h"
#include "vardbox.h"

namespace vardbox::testing {

// The sensors of the simulated MELKA (40 x 40).
constexpr uint16_t kMelkaSensors = 40 * 40;

// The host's handler `press`, called `ms` after it is armed once the recording runs
// (a press before the recording starts would be forgotten by it). The wait ends with
// `host`: a press armed for a recording that never ran does not reach a later test's.
inline void HostPressesAfter(const QObject& host, int ms, std::function<void()> press) {
  QTimer::singleShot(ms, &host, [&host, ms, press = std::move(press)] {
    if (Idle) {
      HostPressesAfter(host, ms, press);
    } else {
      press();
    }
  });
}
inline void HostValidatesAfter(const QObject& host, int ms) {
  HostPressesAfter(host, ms, &VDValidate);
}
inline void HostCancelsAfter(const QObject& host, int ms) {
  HostPressesAfter(host, ms, &VDCancel);
}

// A native plate of 40 x 40 sensors whose k-th image (from 1) is drawn by the test.
class ScriptedPlate : public simulators::SimulatedPlate {
 public:
  using Script = std::function<void(int read, std::span<uint8_t> image)>;

  explicit ScriptedPlate(Script script) : SimulatedPlate(40), script_(std::move(script)) {}
  int Reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
  }

 protected:
  int ReadPending(simulators::PlatePipe pipe, std::span<uint8_t> buffer) override {
    SimulatedPlate::ReadPending(pipe, buffer);  // the triggered image is dropped
    if (pipe != simulators::PlatePipe::kData || buffer.size() < kMelkaSensors) return 0;
    std::fill_n(buffer.begin(), kMelkaSensors, 0);
    script_(++reads_, buffer.first(kMelkaSensors));
    return kMelkaSensors;
  }

 private:
  Script script_;
  int reads_ = 0;
};

}  // namespace vardbox::testing
