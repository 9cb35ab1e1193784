#include "plates/coupling_thread.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "settings/acquisition_progress.h"
#include "settings/box_log.h"
#include "plates/connected_plate.h"
#include "plates/plate_family.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"
#include "plates/stream_stop.h"
#include "platform/clock.h"

namespace vardbox {

namespace {

constexpr int32_t kFastRate = 40;            // frames per second with the shorter image time
constexpr int32_t kFastPeriod = 30;          // images between two posture reads at 40
constexpr int32_t kNormalPeriod = 20;        // at any other rate
constexpr int32_t kMaxStartInterval = 600;   // ms; beyond it the first spacing is 1
constexpr int32_t kMaxPacedInterval = 800;   // ms; spacing corrected only below it
constexpr double kSerialPeriodFactor = 2.5;  // the older plate streams in bigger bursts
constexpr int32_t kSerialChunk = 2048;
constexpr uint8_t kUnreadMuxValue = 125;   // an image the multiplexer did not give
constexpr uint32_t kSlowStopWaitMs = 800;  // frames still in flight at 5 per second

}  // namespace

TAcqCouplage::TAcqCouplage() {
  Launch();
}

TAcqCouplage::~TAcqCouplage() {
  Terminate();
  PosturePlate.Halt();
  PosturePlate.Close();
  PosturePlate.FreeStream();
}

int32_t TAcqCouplage::Start() {
  Park();  // a start over a running recording begins it afresh
  Result = 0;
  // A rate the posture plate cannot stream is refused here rather than recorded as nothing.
  if (!IsPostureFrequency(Frequency) || DurationMs > kCoupledMaxDurationMs) return kReadBadParams;
  const int32_t expected = static_cast<int32_t>(std::nearbyint(DurationMs * 0.001 * Frequency));
  Expected = expected;
  for (auto& channel : PosturePlate.RawChannels) {
    channel.clear();
    channel.reserve(static_cast<std::size_t>(expected));
  }

  if (Frequency == kFastRate) {
    PosturePeriod = kFastPeriod;
    ImageTime = FreqAcq40Hz.load();
  } else {
    PosturePeriod = kNormalPeriod;
    ImageTime = FreqAcq5Hz.load();
  }
  if (TestMode) PosturePeriod = 1;
  // Only a test recording is shown live; no pairs of an earlier one stay on show.
  live_.Reset(TestMode ? static_cast<std::size_t>(expected) : 0);

  // A duration too short for one image leaves no spacing to compute.
  const int32_t interval = expected > 0 ? (DurationMs - expected * ImageTime) / expected : 0;
  Interval = interval >= 1 && interval <= kMaxStartInterval ? interval : 1;

  const bool mux = UsePressurePlate && CanScanContinuously(ConnectedPlate.Model);
  if (mux && ConnectedPlate.StartContinuous() != 1) return kReadNotStarted;

  TPlatePosturo& plate = PosturePlate;
  if (!plate.Enabled) return kReadNotEnabled;
  if (!plate.IsOpen &&
      (!plate.Open() || !plate.SetupPort(TestMode ? kPortModeImmediate : kPortModeWaiting))) {
    return kReadNotStarted;
  }
  plate.Frequency = Frequency;
  plate.DurationMs = DurationMs;
  if (plate.TypePlate == kPostureKindSerial) {
    PosturePeriod = static_cast<int32_t>(PosturePeriod * kSerialPeriodFactor);
    plate.ChunkSize = kSerialChunk;
  } else {
    plate.ChunkSize = PosturePeriod * kPostureFrameLength;
  }
  plate.StartStream(kCoupledMaxDurationMs);
  silence_.Start(Frequency, platform::tickCount());

  ImageCount = 0;
  SincePostureRead = 0;
  sensorCount_ = ConnectedPlate.SensorCount;
  Images.assign(static_cast<std::size_t>(expected) * sensorCount_, 0);
  CurrentImage = 0;
  StartTick = platform::tickCount();
  ++Starts;
  Resume();
  return 1;
}

void TAcqCouplage::Fail(int32_t code) {
  Result = code;
  AcqProgress.Cancelled = true;
  Idle = true;
}

void TAcqCouplage::ReadPosture() {
  TPlatePosturo& plate = PosturePlate;
  const int32_t read = plate.ReadChunk();
  SincePostureRead = 0;
  if (TestMode) {
    float load = 0;
    if (plate.DecodeSamples(live_.Scratch(), false, load) >= 0) live_.Publish();
  }
  AcqProgress.SamplesDone = plate.FramesReceived.load();

  // Each fault is written to the log before the recording is told over: whoever sees
  // the end finds the reason there.
  if (read <= 0 && plate.FramesReceived < Expected) {
    WriteBoxLog(std::to_string(Starts) + " - ReceiveThAcqPosturo error code " +
                std::to_string(read));
    if (read < 0) Fail(kReadFailed);
  }
  if (!Idle && plate.DamagedSoFar(Expected)) {
    // The recording stops at the first damaged frames rather than at its end.
    WriteBoxLog(std::to_string(Starts) + " - ReceiveThAcqPosturo error code " +
                std::to_string(kReadUndecodable) + ": damaged frame after " +
                std::to_string(plate.FramesReceived.load()));
    Fail(kReadUndecodable);
  }
  if (!Idle && plate.FramesReceived < Expected &&
      silence_.Over(plate.FramesReceived, platform::tickCount())) {
    WriteBoxLog(std::to_string(Starts) + " - ReceiveThAcqPosturo error code " +
                std::to_string(kReadFailed));
    Fail(kReadFailed);
  }

  // A coupled recording needs the patient on the pressure plate throughout.
  if (UsePressurePlate && ImageCount >= 1 && sensorCount_ > 1) {
    const uint8_t* last = Images.data() + static_cast<std::size_t>(ImageCount - 1) * sensorCount_;
    const uint8_t threshold = SensorThreshold;
    if (std::none_of(last + 1, last + sensorCount_, [&](uint8_t v) { return v > threshold; })) {
      WriteBoxLog("fsrusb acq : buffer dora vide");
      Fail(kReadNotStarted);
    }
  }
}

void TAcqCouplage::ReadImage() {
  const std::size_t at = static_cast<std::size_t>(ImageCount) * sensorCount_;
  CurrentImage = at;
  uint8_t* image = Images.data() + at;
  if (UsePressurePlate && sensorCount_ > 0) {
    if (CanScanContinuously(ConnectedPlate.Model)) {
      if (ConnectedPlate.ReadMuxImage(image) != 1)
        std::fill_n(image, sensorCount_, kUnreadMuxValue);
    } else {
      ConnectedPlate.ReadImage(image, 1);
    }
  }
  ++ImageCount;
  ++SincePostureRead;
  AcqProgress.ImagesDone = ImageCount.load();
}

void TAcqCouplage::Pace() {
  const int32_t count = ImageCount;
  const int32_t elapsed = static_cast<int32_t>(platform::tickCount() - StartTick);
  const auto perImage = static_cast<int32_t>(std::nearbyint(static_cast<double>(elapsed) / count));
  if (perImage > 0) ImageTime = perImage;
  const int32_t remainingTime = DurationMs - elapsed;
  const int32_t remainingImages = Expected - count;
  if (remainingImages <= 0) return;
  const int32_t candidate = (remainingTime - remainingImages * ImageTime) / remainingImages;
  if (candidate > 1 && candidate < kMaxPacedInterval) Interval = candidate;
}

void TAcqCouplage::Execute() {
  if (!Pause(Interval)) return;
  if (AcqProgress.Cancelled) return;
  if (SincePostureRead == PosturePeriod) ReadPosture();
  if (ImageCount >= Expected) {
    SincePostureRead = PosturePeriod.load();  // the next turn reads the posture plate again
    return;
  }
  ReadImage();
  if (SincePostureRead == 1 && ImageCount > 1) Pace();
}

int32_t TAcqCouplage::Stop() {
  // The thread is parked first: from here on the plates and the stream are this thread's.
  Park();
  if (UsePressurePlate && CanScanContinuously(ConnectedPlate.Model) &&
      ConnectedPlate.StopContinuous() != 1) {
    return kReadNotStarted;
  }
  TPlatePosturo& plate = PosturePlate;
  const bool slowStop = Frequency == 5 || AcqProgress.Cancelled;
  if (!HaltStream(plate, slowStop ? kSlowStopWaitMs : 0)) return kReadFailed;
  if (AcqProgress.Cancelled) return CancelledStop(plate, Result);
  if (ImageCount == 0) return 1;
  float load = 0;
  const int32_t decoded = DecodeRecording(plate, Expected, SaveSensor, Pairs, load);
  if (decoded != 1) Result = decoded;
  return decoded;
}

void TAcqCouplage::CopyLivePairs(int32_t pairs, std::vector<uint8_t>& destination) const {
  live_.Copy(pairs, destination);
}

}  // namespace vardbox
