// The posture reading thread: collects the posture plate's frames at a steady pace
// while the host's main thread keeps its windows alive, and decodes them at the stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "plates/live_pairs.h"
#include "plates/posture/stream_silence.h"
#include "plates/reading_thread.h"

namespace vardbox {

// Results of the reading threads' start and stop.
constexpr int32_t kReadNotEnabled = -2;   // the posture plate is not configured
constexpr int32_t kReadNotStarted = -3;   // a port or the pressure plate could not be started
constexpr int32_t kReadFailed = -4;       // the posture plate did not halt, or its reading failed
constexpr int32_t kReadBadParams = -5;    // frequency or duration refused
constexpr int32_t kReadUndecodable = -6;  // the frames could not be decoded
constexpr int32_t kReadCancelled = -7;    // cancelled without an error

// Longest posture recording, in ms.
constexpr int32_t kPostureMaxDurationMs = 409600;

// True for the frame rates the posture plate streams at.
bool IsPostureFrequency(int32_t frequency);

class TAcqPosturo : public TReadingThread {
 public:
  // The thread starts parked.
  TAcqPosturo();
  // Ends the thread, halts the posture plate's streaming and closes its port.
  ~TAcqPosturo() override;

  std::atomic<int32_t> Interval{100};  // ms between two reads
  std::atomic<int32_t> Expected{0};    // frames to record
  std::atomic<int32_t> Frequency{10};  // frames per second
  std::atomic<int32_t> DurationMs{30000};
  std::atomic<int32_t> FramesDone{0};  // frames received so far, at most Expected
  std::atomic<float> LastLoad{0};      // kg of the last decoded frame
  std::atomic<float> AngleX{0};        // written by the live display, read back by the host
  std::atomic<float> AngleY{0};
  std::vector<uint8_t> Pairs;      // the decoded (x, y) singles, after the stop
  std::atomic<int32_t> Result{0};  // the thread's error code, 0 when none

  // 1 started; -2, -3, -5.
  int32_t Start();
  // Parks the thread, halts the plate and decodes what arrived into Pairs: 1; -4,
  // -6, -7 or the thread's Result.
  int32_t Stop();
  // The pairs decoded for the live display so far (at most `pairs` of them).
  void CopyLivePairs(int32_t pairs, std::vector<uint8_t>& destination) const;

 private:
  void Execute() override;
  // A recording ended early keeps only the frames that arrived.
  void TrimToFramesDone();

  TLivePairs live_;
  TStreamSilence silence_;  // the thread's own
};

// The library's posture thread (posture mode): created by VDInit, freed by VDExit.
extern std::unique_ptr<TAcqPosturo> PostureThread;

}  // namespace vardbox
