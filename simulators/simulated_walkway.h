// The walkway (model 12) behind PlateTransport: modules of 64 x 64 sensors side by
// side. A recording started by acquisition control fills as the clock runs, at the
// rate of the last configuration written, with a person walking along it; once it
// ends, the information and data blocks wait on the two pipes. Prepared without
// being started, it holds one real-time image of a person standing on it.
#pragma once

#include <mutex>
#include <vector>

#include "simulators/simulated_device.h"

namespace simulators {

class SimulatedWalkway : public SimulatedDevice {
 public:
  static constexpr int kLines = 64;
  static constexpr int kColumnsPerModule = 64;

  // States of the status request.
  static constexpr uint16_t kStateIdle = 0;
  static constexpr uint16_t kStateRecording = 1;
  static constexpr uint16_t kStateRealTime = 2;  // one real-time image is waiting

  // Memory: configuration at 0 (byte 1 modules, 2 generation, 3 threshold byte) and
  // the sixteen offset and electrode levels at 16.
  explicit SimulatedWalkway(uint8_t modules = 3);

  int Columns() const { return columns_; }
  // The blocks a recording left, as given (a test's own records and bytes).
  void ServeBlocks(std::vector<uint8_t> info, std::vector<uint8_t> data);
  // The person starts at the last column and walks towards column 0.
  void SetWalkFromFarEnd(bool farEnd) {
    std::lock_guard lock(mutex_);
    farEnd_ = farEnd;
  }
  // The walk seen in a mirror across the walking line: the right foot steps first.
  void SetRightFootFirst(bool right) {
    std::lock_guard lock(mutex_);
    rightFirst_ = right;
  }

 protected:
  bool AnswerIn(PlatePipe pipe, const UsbRequest& request, std::span<uint8_t> reply) override;
  bool AnswerOut(PlatePipe pipe, const UsbRequest& request) override;
  int ReadPending(PlatePipe pipe, std::span<uint8_t> buffer) override;

 private:
  // Images recorded by now, or held in the blocks; ends a recording when all are there.
  uint32_t Recorded();
  void FinishRecording(uint32_t count);
  void SetBlocks(const std::vector<std::vector<uint8_t>>& images);
  void Reset();
  void PrepareRealTimeImage();

  int columns_;
  uint8_t modules_;
  uint16_t state_ = kStateIdle;
  uint32_t target_ = 0;     // images asked for
  uint32_t startTick_ = 0;  // when the recording started
  uint32_t rate_ = 100;     // images per second
  int realTimeFrame_ = 0;
  bool farEnd_ = false;
  bool rightFirst_ = false;
  std::vector<uint8_t> info_, data_;  // the blocks, padded as the walkway sends them
  std::size_t images_ = 0;            // images in the blocks
  int32_t infoSize_ = 0, dataSize_ = 0;
  std::size_t infoSent_ = 0, dataSent_ = 0;
};

}  // namespace simulators
