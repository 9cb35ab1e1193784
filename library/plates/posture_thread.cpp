#include "plates/posture_thread.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "settings/acquisition_progress.h"
#include "settings/box_log.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"
#include "plates/posture/sensor_trace.h"
#include "plates/stream_stop.h"
#include "platform/clock.h"

namespace vardbox {

namespace {

// Reads per kind and rate: bytes asked and the pause before each read.
constexpr int32_t kSerialChunk = 2048;  // kind 1
constexpr int32_t kSerialInterval = 200;
constexpr int32_t kSlowChunk = kPostureFrameLength;  // kind 2 at 5 frames per second
constexpr int32_t kSlowInterval = 120;
constexpr int32_t kFastChunk = 8 * kPostureFrameLength;  // kind 2 otherwise
constexpr int32_t kFastInterval = 30;

}  // namespace

bool IsPostureFrequency(int32_t frequency) {
  return frequency == 5 || frequency == 10 || frequency == 20 || frequency == 40;
}

TAcqPosturo::TAcqPosturo() {
  Launch();
}

TAcqPosturo::~TAcqPosturo() {
  Terminate();
  PosturePlate.Halt();
  PosturePlate.Close();
  PosturePlate.FreeStream();
}

int32_t TAcqPosturo::Start() {
  Park();  // a start over a running recording begins it afresh
  Result = 0;
  // A rate the plate cannot stream is refused here rather than recorded as nothing.
  if (!IsPostureFrequency(Frequency) || DurationMs > kPostureMaxDurationMs) {
    Result = kReadBadParams;
    return kReadBadParams;
  }
  const int32_t expected = static_cast<int32_t>(std::nearbyint(DurationMs * 0.001 * Frequency));
  Expected = expected;
  live_.Reset(static_cast<std::size_t>(expected));
  LastLoad = 0;
  AngleX = 0;
  AngleY = 0;
  for (auto& channel : PosturePlate.RawChannels) {
    channel.clear();
    channel.reserve(static_cast<std::size_t>(expected));
  }

  TPlatePosturo& plate = PosturePlate;
  const int32_t mode = VisuRealTime ? kPortModeImmediate : kPortModeWaiting;
  if (plate.Enabled && plate.IsOpen) plate.SetupPort(mode);
  if (!plate.Enabled) return kReadNotEnabled;
  if (!plate.IsOpen && (!plate.Open() || !plate.SetupPort(mode))) return kReadNotStarted;

  plate.Frequency = Frequency;
  plate.DurationMs = DurationMs;
  if (plate.TypePlate == kPostureKindSerial) {
    plate.ChunkSize = kSerialChunk;
    Interval = kSerialInterval;
  } else if (Frequency == 5) {
    plate.ChunkSize = kSlowChunk;
    Interval = kSlowInterval;
  } else {
    plate.ChunkSize = kFastChunk;
    Interval = kFastInterval;
  }
  plate.StartStream(kPostureMaxDurationMs);
  silence_.Start(Frequency, platform::tickCount());
  FramesDone = 0;
  Resume();
  return 1;
}

void TAcqPosturo::Execute() {
  if (!Pause(Interval)) return;
  if (FramesDone >= Expected || AcqProgress.Cancelled) return;

  TPlatePosturo& plate = PosturePlate;
  plate.ReadChunk();
  int32_t n = plate.FramesReceived;
  // The older plate streams twice the frames asked at 5 per second.
  if (plate.TypePlate == kPostureKindSerial && Frequency == 5) n /= 2;
  // The first frame is dropped by the decoding.
  if (n > 1) --n;
  FramesDone = std::min<int32_t>(Expected, n);
  AcqProgress.SamplesDone = FramesDone.load();
  if (!Idle && plate.DamagedSoFar(Expected)) {
    // The recording stops at the first damaged frames rather than at its end.
    WriteBoxLog("ReceiveThAcqPosturo error code " + std::to_string(kReadUndecodable) +
                ": damaged frame after " + std::to_string(FramesDone.load()));
    Result = kReadUndecodable;
    AcqProgress.Cancelled = true;
    Idle = true;
    TrimToFramesDone();
    return;
  }
  if (!Idle && FramesDone < Expected &&
      silence_.Over(plate.FramesReceived, platform::tickCount())) {
    // The log first: whoever sees the recording over finds the reason there.
    WriteBoxLog("ReceiveThAcqPosturo error code " + std::to_string(kReadFailed));
    Result = kReadFailed;
    AcqProgress.Cancelled = true;
    Idle = true;
    return;
  }

  if (VisuRealTime) {
    float load = 0;
    const int32_t decoded = plate.DecodeSamples(live_.Scratch(), false, load);
    LastLoad = load;
    if (load > 1.0f) SystemDebugOutput(std::to_string(load));
    if (decoded < 0) {
      WriteBoxLog("DeBufferizage error code " + std::to_string(decoded));
      Result = kReadUndecodable;
      AcqProgress.Cancelled = true;
      Idle = true;
    } else {
      live_.Publish();
    }
  }
  if (Idle) TrimToFramesDone();
}

void TAcqPosturo::TrimToFramesDone() {
  const int32_t done = FramesDone;
  Expected = done;
  DurationMs = Frequency > 0 ? done * 1000 / Frequency : 0;
}

int32_t TAcqPosturo::Stop() {
  // The thread is parked first: from here on the plate and its stream are this thread's.
  Park();
  // A stop right after an early end may come before the thread's next turn saw it.
  if (Idle && FramesDone < Expected) TrimToFramesDone();

  TPlatePosturo& plate = PosturePlate;
  if (!HaltStream(plate)) return kReadFailed;
  if (AcqProgress.Cancelled) return CancelledStop(plate, Result);
  if (FramesDone == 0) return 1;

  const bool trace = SaveSensor;
  if (trace) WriteSensorTraceHeader();
  // Only the frames of the recording are decoded, also when it ended early.
  plate.Frequency = Frequency;
  plate.DurationMs = DurationMs;
  float load = 0;
  const int32_t decoded = DecodeRecording(plate, Expected, trace, Pairs, load);
  LastLoad = load;
  if (decoded != 1) Result = decoded;
  return decoded;
}

void TAcqPosturo::CopyLivePairs(int32_t pairs, std::vector<uint8_t>& destination) const {
  live_.Copy(pairs, destination);
}

}  // namespace vardbox
