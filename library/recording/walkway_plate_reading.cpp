// The walkway recording on the plate: its parameters, the start of a timed scan, the
// wait for the images with the progress shown, and the reading of the image blocks.
// The calls go to the connected plate's device; the object's Plate is a description.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "acquisition/walkway_acquisition.h"
#include "forms/progress_window.h"
#include "plates/connected_plate.h"
#include "recording/acquisition_messages.h"
#include "settings/box_log.h"
#include "settings/library_state.h"
#include "settings/message_pump.h"
#include "platform/clock.h"
#include "platform/prompt.h"

namespace vardbox {

namespace {

// SetParams: images of a static picture, the real-time rates and the two modes.
constexpr int32_t kStaticImages = 40;
constexpr int32_t kStaticRate = 40;
constexpr int32_t kSequenceRealTimeRate = 80;
constexpr int32_t kModeWalking = 1;
constexpr int32_t kModeRealTime = 2;
// Status: the walkway is recording; a single image is waiting.
constexpr uint16_t kStateRecording = 1;
constexpr uint16_t kStateImageReady = 2;
// The pause between two status reads, about twenty a second, which also bounds how quickly a
// cancel is noticed.
constexpr uint32_t kPollMs = 50;
constexpr uint32_t kSettleMs = 400;
constexpr uint8_t kNormalizeTarget = 255;
// The progress bar runs in percent and not in images: 30 of 120 images puts it at 25.
constexpr int32_t kPercent = 100;

inline constexpr const char* kCaptionRecording = "Acqui";
inline constexpr const char* kCaptionStopped = "Arret";
inline constexpr const char* kCaptionImage = "Numéro d'image :";
inline constexpr const char* kMsgWalkLate = "Le patient doit commencer la marche avant %d sec";

struct TWalkStatus {
  uint16_t State = 0;
  uint16_t Count = 0;
};

// Reads two 16-bit words, low byte first: bytes 44 and 1 give 44 + 256 = 300. On failure the
// status is left untouched, so the caller decides what a missed read means by what it passed in.
bool ReadWalkStatus(TWalkStatus& status) {
  uint8_t bytes[4] = {};
  if (ConnectedPlate.ReadStatus(bytes) != 1) return false;
  status.State = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  status.Count = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
  return true;
}

}  // namespace

// Forgets the previous recording, then sends the parameters for the acquisition type. Types
// outside the switch send nothing and count as success.
int32_t TAcquiDR::SendParams() {
  IdAcq = -1;
  Loaded = false;
  DimImage = ConnectedPlate.SensorCount;
  VP = 0;
  Images.clear();
  TPlate& plate = ConnectedPlate;
  int32_t result = 1;
  switch (TypeAcq) {
    case TAcqType::Static:
    case TAcqType::SingleImage:
      Frequence = kStaticRate;
      // The object keeps one image although the plate is asked for kStaticImages of them.
      NbImages = 1;
      result = plate.SetParams(kStaticImages, kStaticRate, kModeRealTime, 0, kStaticRate);
      break;
    case TAcqType::Sequence:
      result = plate.SetParams(NbImages, kSequenceRealTimeRate, kModeRealTime, 0, Frequence);
      break;
    case TAcqType::Walkway:
      result = plate.SetParams(NbImages, kSequenceRealTimeRate, kModeWalking, 0, Frequence);
      // The step periods are copied into the stored fields, as the two-feet recording does.
      if (VideoSync) {
        I1 = StepPeriodLeft;
        I5 = StepPeriodRight;
      }
      break;
    default:
      break;
  }
  return result == 1 ? 1 : -1;
}

// Polls until the count reaches NbImages, Idle is set by a handled message, or the pass is late.
// Idle must be false and Validated cleared on entry, otherwise the loop does not run at all.
bool TAcquiDR::WaitForPass(uint32_t limitMs) {
  const uint32_t start = platform::tickCount();
  TWalkStatus status;  // a failed read keeps the last one
  bool late = false;
  while (!Validated && !Idle && !late) {
    const uint16_t previous = status.Count;
    ReadWalkStatus(status);
    SetProgressImageCaption(status.State == kStateRecording ? kCaptionRecording : kCaptionStopped);
    SetProgressCount(status.Count, NbImages);
    if (NbImages > 0) {
      SetProgressPosition(static_cast<int32_t>(
          std::nearbyint(static_cast<double>(status.Count) * kPercent / NbImages)));
    }
    Validated = status.Count >= NbImages;
    // Being over the limit is not enough: the count must also have stood still since the last
    // poll, so a walk in progress is allowed to finish. A failed read keeps the old count and so
    // looks like standing still. The unsigned difference stays right when the tick counter wraps.
    late = platform::tickCount() - start > limitMs && status.Count == previous;
    PumpMessages();
    platform::sleepMs(kPollMs);
  }
  SetProgressImageCaption(kCaptionImage);
  return Validated;
}

int32_t TAcquiDR::StartScan() {
  Images.clear();
  return ConnectedPlate.StartScanN(NbImages) == 1 ? 1 : -1;
}

// Returns 1 when the plate has counted all images and -1 when cancelled, late, or called for a
// static type, which has no pass to wait for.
int32_t TAcquiDR::WaitForImages(int32_t timeoutMs) {
  if (TypeAcq == TAcqType::Static || TypeAcq == TAcqType::SingleImage) return -1;
  ResetProgress(kPercent);
  SetProgressLabel("");
  const uint32_t start = platform::tickCount();
  ShowProgress();
  bool all = false, late = false, impactSent = false;
  // No count can equal -1, so the first poll cannot be taken for a stalled one.
  int32_t previous = -1;
  while (!Idle) {
    // The status is new on each turn, so a failed read shows as zero images, unlike in
    // WaitForPass.
    TWalkStatus status;
    ReadWalkStatus(status);
    SetProgressImageCaption(status.State == kStateRecording ? kCaptionRecording
                                                            : kCaptionStopped);
    // The impact is announced once, at the first poll that finds an image counted.
    if (VideoSync && !impactSent && status.Count != 0) {
      BroadcastImpact(1);
      impactSent = true;
    }
    SetProgressCount(status.Count, NbImages);
    if (NbImages > 0) {
      SetProgressPosition(
          static_cast<int32_t>(std::nearbyint(static_cast<double>(status.Count) * kPercent / NbImages)));
    }
    if (status.Count >= NbImages) {
      all = true;
      break;
    }
    if (platform::tickCount() - start > static_cast<uint32_t>(timeoutMs) &&
        status.Count == previous) {
      late = true;
      break;
    }
    previous = status.Count;
    PumpMessages();
    platform::sleepMs(kPollMs);
  }
  platform::sleepMs(kSettleMs);
  HideProgress();
  SetProgressImageCaption(kCaptionImage);
  // The message waits until the progress window is hidden. It names whole seconds: 15500 ms is
  // told as 15.
  if (late) {
    char text[96];
    std::snprintf(text, sizeof text, kMsgWalkLate, timeoutMs / 1000);
    platform::showMessage(text);
  }
  return all ? 1 : -1;
}

// Fetches the recording in steps that depend on one another: status, block sizes, the blocks
// themselves, then one image after the other. A failure before the blocks are requested returns
// with Images untouched.
int32_t TAcquiDR::ReadImages() {
  TWalkStatus status;
  if (!ReadWalkStatus(status)) {
    DebugTrace("get image -1 ");
    return -1;
  }
  if (TypeAcq == TAcqType::SingleImage && status.State != kStateImageReady) {
    DebugTrace("get image -2 ");
    return -1;
  }
  int32_t infoSize = 0, dataSize = 0;
  if (ConnectedPlate.ReadInfo(infoSize, dataSize) != 1) {
    DebugTrace("get image -3 ");
    return -1;
  }
  if (infoSize <= 0 || dataSize <= 0) {
    DebugTrace("Size info " + std::to_string(infoSize) + ", Size Data " + std::to_string(dataSize));
    return -1;
  }
  DimImage = ConnectedPlate.SensorCount;
  // Zero-filled, so an image without a record stays blank.
  Images.assign(std::size_t{NbImages} * DimImage, 0);
  // The data block comes in whole units of 256 bytes.
  std::vector<uint8_t> info(static_cast<std::size_t>(infoSize));
  // Rounded up to the unit: 1000 bytes need a buffer of 1024, and 1024 stay 1024.
  std::vector<uint8_t> data((static_cast<std::size_t>(dataSize) + 255) / 256 * 256);
  int32_t result = -1;
  if (ConnectedPlate.ReadBlock(infoSize, dataSize, data.data(), info.data()) <= 0) {
    DebugTrace("drov_Read_Data Error");
  } else {
    // Only what the plate counted is data; records beyond the information block (a
    // pass that ended early) leave their images empty.
    const std::span<const uint8_t> block(data.data(), static_cast<std::size_t>(dataSize));
    std::size_t position = 0;
    // Holds the outcome of the latest image, so the final one decides the result; earlier failures
    // are just traced.
    int32_t last = -1;
    for (int k = 0; k < NbImages; ++k) {
      CurImage = static_cast<uint16_t>(k);
      const std::size_t at = std::size_t(k) * kWalkInfoRecord;
      // The whole record must lie inside the information block, otherwise the read below would run
      // past its end.
      if (at + kWalkInfoRecord > info.size()) {
        last = -1;
        continue;
      }
      const std::span<const uint8_t> record(info.data() + at, kWalkInfoRecord);
      // Recorded lengths can add up to more than the block holds; subspan past the end is
      // undefined, so an empty span is passed instead.
      const std::span<const uint8_t> rest =
          position < block.size() ? block.subspan(position) : std::span<const uint8_t>();
      last = ExtractImage(record, rest);
      if (last < 0) DebugTrace("ExtractImage " + std::to_string(last));
      // Bytes 6 and 7 of the record, low byte first, give the length of this image's data. The
      // position advances even after a failed extraction, so the next image still starts at its
      // own data.
      position += record[6] | (record[7] << 8);
      PumpMessages();
    }
    if (last <= 0) DebugTrace("nb img attendues " + std::to_string(NbImages));
    result = last > 0 ? 1 : -1;
  }
  if (TypeAcq == TAcqType::Walkway || TypeAcq == TAcqType::Sequence) {
    // Appends one zeroed image after those read and leaves them as they are; this happens even
    // when the block could not be read.
    Images.resize((std::size_t{NbImages} + 1) * DimImage);
    if (TypeAcq == TAcqType::Walkway) NormalizeDirection();
  }
  if (Plate.Normalise) Normalize(kNormalizeTarget);
  return result;
}

}  // namespace vardbox
