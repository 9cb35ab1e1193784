// The coupled reading thread: one pressure image per turn from the connected plate
// and, every few images, the posture plate's frames, paced so that the images fill
// the requested duration.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "plates/live_pairs.h"
#include "plates/posture_thread.h"
#include "plates/posture/stream_silence.h"
#include "plates/reading_thread.h"

namespace vardbox {

// Longest coupled recording, in ms.
constexpr int32_t kCoupledMaxDurationMs = 102400;

class TAcqCouplage : public TReadingThread {
 public:
  // The thread starts parked.
  TAcqCouplage();
  // Ends the thread, halts the posture plate's streaming and closes its port.
  ~TAcqCouplage() override;

  std::atomic<int32_t> Interval{100};  // ms between two turns
  std::atomic<int32_t> Expected{0};    // pressure images to record, and posture frames
  std::atomic<int32_t> SincePostureRead{0};
  std::atomic<uint32_t> StartTick{0};
  std::atomic<int32_t> ImageTime{0};  // ms one pressure image read takes, estimated
  std::atomic<int32_t> Starts{0};     // starts since the library was loaded
  std::atomic<int32_t> Frequency{10};
  std::atomic<int32_t> DurationMs{30000};
  std::atomic<bool> UsePressurePlate{true};  // false: the posture plate alone, blank images
  std::atomic<int32_t> ImageCount{0};        // pressure images stored so far
  std::atomic<int32_t> PosturePeriod{0};     // pressure images between two posture reads
  std::vector<uint8_t> Images;               // Expected images of the plate's sensor count
  std::atomic<std::size_t> CurrentImage{0};  // where the last image went in Images
  std::vector<uint8_t> Pairs;                // the decoded (x, y) singles, after the stop
  std::atomic<int32_t> Result{0};
  std::atomic<bool> TestMode{false};  // a test recording: decoded live, nothing kept after

  // 1 started; -2, -3, -5.
  int32_t Start();
  // Parks the thread, halts the plates and decodes what arrived into Pairs: 1; -3,
  // -4, -6, -7 or the thread's Result.
  int32_t Stop();
  // The pairs decoded for the live display of a test recording (at most `pairs`).
  void CopyLivePairs(int32_t pairs, std::vector<uint8_t>& destination) const;

 private:
  void Execute() override;
  void ReadPosture();
  void ReadImage();
  void Pace();
  // Cancels the recording from the thread with `code`.
  void Fail(int32_t code);

  uint16_t sensorCount_ = 0;  // of the connected plate, taken at the start
  TLivePairs live_;
  TStreamSilence silence_;
};

// The library's coupled thread (not posture mode): created by VDInit, freed by VDExit.
extern std::unique_ptr<TAcqCouplage> CouplingThread;

}  // namespace vardbox
