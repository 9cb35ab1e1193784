// The walkway (model 12): its levels and recording parameters, its status, and the
// transfer of a recording's information and data blocks.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "settings/box_log.h"
#include "settings/message_pump.h"
#include "plates/plate_device.h"
#include "plates/plate_unit_state.h"
#include "plates/usb_protocol.h"
#include "platform/clock.h"

namespace vardbox {

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kFailed = -1;

// Recording modes of SetParams.
constexpr int32_t kModeWalking = 1;
constexpr int32_t kModeRealTime = 2;

// Settle delays of the parameter upload, in milliseconds.
constexpr uint32_t kLevelSettleMs = 200;
constexpr uint32_t kVersionSettleMs = 150;
constexpr uint32_t kControlSettleMs = 300;

// Configuration byte 2 of every upload, and the rate byte of the deferred recording.
constexpr uint8_t kConfigurationMode = 4;
constexpr uint8_t kBaseRateByte = 40;
// Firmware from this version on takes a rate code in byte 3 and a deferred rate of 200.
constexpr int32_t kRateCodeFirmware = 200;
constexpr uint8_t kRateCodeDeferredRate = 200;

// Levels used when the walkway's memory cannot be read.
constexpr uint8_t kDefaultOffsetLevel = 17;
constexpr uint8_t kDefaultElectrodeLevel = 200;

// Block transfers go in whole units of 256 bytes.
constexpr int64_t kBlockUnit = 256;
constexpr int kInfoChunk = 16384;
constexpr int kDataChunk = 8192;
// Largest rounded blocks each generation's buffers hold.
constexpr int64_t kInfoLimitGen1 = 24752;
constexpr int64_t kInfoLimitGen2 = 49184;
constexpr int64_t kDataLimitGen1 = 33357824;
constexpr int64_t kDataLimitGen2 = 66715648;
// A block transfer gives up at the tenth read that brings nothing.
constexpr int kMostEmptyReads = 9;
// A read that brings nothing within this long counts as empty.
constexpr int kBlockReadTimeoutMs = 500;
// Information blocks above this size are traced.
constexpr int32_t kTracedInfoSize = 50;

uint8_t RateCode(int32_t realTimeRate) {
  switch (realTimeRate) {
    case 200:
      return 0;
    case 50:
      return 128;
    case 40:
      return 192;
    default:
      return 64;
  }
}

int64_t RoundUpToUnit(int64_t size) {
  return (size + kBlockUnit - 1) / kBlockUnit * kBlockUnit;
}

// Reads and throws away `times` chunks of the pipe.
void Discard(PlateTransport& t, PlatePipe pipe, int chunk, int64_t times) {
  std::vector<uint8_t> scratch(chunk);
  for (int64_t k = 0; k < times; ++k) t.Read(pipe, scratch, kBlockReadTimeoutMs);
}

// Reads `size` bytes of the pipe into `destination`, in chunks; false after more
// than kMostEmptyReads reads brought nothing.
bool ReadWhole(PlateTransport& t, PlatePipe pipe, uint8_t* destination, int64_t size, int chunk,
               int64_t& received, int& empty) {
  received = 0;
  empty = 0;
  while (received < size) {
    const int64_t ask = std::min<int64_t>(chunk, size - received);
    const int got =
        t.Read(pipe, std::span<uint8_t>(destination + received, ask), kBlockReadTimeoutMs);
    if (got > 0) {
      received += got;
    } else {
      ++empty;
    }
    PumpMessages();
    if (empty > kMostEmptyReads) return false;
  }
  return true;
}

std::string Format(const char* format, int a, int b, int c = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

int32_t TPlate::SetParams(int32_t imageCount, int32_t realTimeRate, int32_t mode,
                          int32_t /*unused*/, int32_t deferredRate) {
  PlateTransport* t = Transport();
  if (t == nullptr) return kFailed;
  WriteLevels(mode, 200);
  platform::sleepMs(kLevelSettleMs);

  WalkwayConfiguration b{};
  b[0] = WalkwayThresholdByte;
  b[1] = static_cast<uint8_t>(WalkwayModules - 1);
  b[2] = kConfigurationMode;
  if (mode == kModeRealTime) {
    b[3] = static_cast<uint8_t>(realTimeRate);
    b[4] = static_cast<uint8_t>(deferredRate);
  } else {
    int32_t first = 0, second = 0;
    ReadVersion(first, second);
    platform::sleepMs(kVersionSettleMs);
    if (second < kRateCodeFirmware) {
      b[3] = kBaseRateByte;
      b[4] = static_cast<uint8_t>(deferredRate);
    } else {
      b[4] = kRateCodeDeferredRate;
      b[3] = static_cast<uint8_t>(kBaseRateByte + RateCode(realTimeRate));
    }
  }
  DebugTrace(Format("seuils %d, F tps reel %d, F diff %d", b[0], b[3], b[4]));
  if (!WriteWalkwayConfiguration(*t, b)) {
    DebugTrace("setparam WriteConfig error");
    return kFailed;
  }
  DebugTrace(Format("nbImages %d, param1 %d, param2 %d", imageCount, 0, mode));
  platform::sleepMs(kControlSettleMs);
  if (!AcquisitionControl(*t, static_cast<uint32_t>(imageCount), static_cast<uint32_t>(mode))) {
    DebugTrace("setparam InitAcqui error");
    return kFailed;
  }
  platform::sleepMs(kControlSettleMs);
  return kDone;
}

void TPlate::WriteLevels(int32_t mode, int32_t rate) {
  PlateTransport* t = Transport();
  if (t == nullptr) return;
  const auto group = [](int g, int add = 0) {
    ModuleLevels levels{};
    for (int m = 0; m < 3; ++m) levels[m] = static_cast<uint8_t>(WalkwayLevels[g * 4 + m] + add);
    return levels;
  };
  const auto writeElectrodes = [t](const ModuleLevels& levels) {
    if (!WriteWalkwayElectrodeLevels(*t, levels)) DebugTrace("write V electrode BAD");
  };
  const auto writeOffsets = [t](const ModuleLevels& levels) {
    if (!WriteWalkwayOffsetLevels(*t, levels)) DebugTrace("write V offset BAD");
  };
  if (mode != kModeWalking) {
    platform::sleepMs(kLevelSettleMs);
    writeElectrodes(group(1));
    platform::sleepMs(kLevelSettleMs);
    writeOffsets(group(0));
    return;
  }
  // Faster walking recordings take slightly higher offsets.
  if (rate <= 49) {
    writeOffsets(group(0));
  } else if (rate <= 99) {
    writeOffsets(group(2, 2));
  } else if (rate <= 149) {
    writeOffsets(group(2, 1));
  } else {
    writeOffsets(group(2));
  }
  writeElectrodes(group(3));
}

int32_t TPlate::ReadThresholds() {
  std::array<uint8_t, 16> levels{};
  PlateTransport* t = Transport();
  if (t != nullptr && ReadPlateMemory(*t, kMemoryLevels, levels)) {
    WalkwayLevels = levels;
  } else {
    for (int g = 0; g < 4; ++g) {
      const uint8_t value = g % 2 == 0 ? kDefaultOffsetLevel : kDefaultElectrodeLevel;
      std::fill_n(WalkwayLevels.begin() + g * 4, 4, value);
    }
  }
  return 0;
}

int32_t TPlate::StartScanN(int32_t count) {
  PlateTransport* t = Transport();
  return t != nullptr && AcquisitionControl(*t, static_cast<uint32_t>(count), kAcquisitionStart)
             ? kDone
             : kFailed;
}

int32_t TPlate::StopScan() {
  PlateTransport* t = Transport();
  if (t != nullptr && AcquisitionControl(*t, 1, 0)) return kDone;
  DebugTrace("setparam InitAcqui error");
  return kFailed;
}

int32_t TPlate::ReadStatus(uint8_t* destination) {
  PlateTransport* t = Transport();
  std::array<uint8_t, kWalkwayStatusSize> reply{};
  if (t == nullptr || !ReadWalkwayStatus(*t, reply)) {
    DebugTrace("read status error");
    return kFailed;
  }
  std::copy(reply.begin(), reply.end(), destination);
  return kDone;
}

int32_t TPlate::ReadInfo(int32_t& infoSize, int32_t& dataSize) {
  PlateTransport* t = Transport();
  return t != nullptr && ReadWalkwayInfo(*t, infoSize, dataSize) ? kDone : kFailed;
}

int32_t TPlate::ReadBlock(int32_t infoSize, int32_t dataSize, uint8_t* data, uint8_t* info) {
  PlateTransport* t = Transport();
  // Sizes the walkway cannot mean: nothing is read.
  if (t == nullptr || infoSize < 0 || dataSize < 0) return kFailed;
  const bool generation2 = WalkwayGeneration == 2;

  const int64_t infoRounded = RoundUpToUnit(infoSize);
  if (infoRounded > (generation2 ? kInfoLimitGen2 : kInfoLimitGen1)) {
    DebugTrace("drov_Read_Data : buffer info trop petit " + std::to_string(infoRounded));
    Discard(*t, PlatePipe::kInfo, kInfoChunk, infoRounded / kInfoChunk + 1);
    Discard(*t, PlatePipe::kData, kDataChunk, dataSize / kDataChunk + 1);
    return kFailed;
  }
  int64_t received = 0;
  int empty = 0;
  if (!ReadWhole(*t, PlatePipe::kInfo, WalkwayInfoBuffer.data(), infoRounded, kInfoChunk, received,
                 empty)) {
    DebugTrace(Format("drov_Read_Data error:Read Info. iRecept %d. index %d",
                      static_cast<int>(received), empty));
    Discard(*t, PlatePipe::kData, kDataChunk, 1);
    return kFailed;
  }
  if (info != nullptr) std::memcpy(info, WalkwayInfoBuffer.data(), infoSize);

  const int64_t dataRounded = RoundUpToUnit(dataSize);
  if (dataRounded > (generation2 ? kDataLimitGen2 : kDataLimitGen1)) {
    DebugTrace("drov_Read_Data : buffer trop petit");
    Discard(*t, PlatePipe::kData, kDataChunk, dataRounded / kDataChunk + 1);
    return kFailed;
  }
  if (!ReadWhole(*t, PlatePipe::kData, data, dataRounded, kDataChunk, received, empty)) {
    DebugTrace("drov_Read_Data : error read block data");
    return kFailed;
  }
  if (infoSize > kTracedInfoSize) {
    DebugTrace("Drov_Read_Data : Info " + std::to_string(infoSize) + " Data " +
               std::to_string(dataSize));
  }
  return kDone;
}

}  // namespace vardbox
