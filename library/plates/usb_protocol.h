// The requests of the native USB plates and the walkway, built on PlateTransport:
// which request carries what, and the walkway's rules for writing its levels.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/plate_transport.h"

namespace vardbox {

// Device members looked at when counting: indices 0 to 16.
constexpr int kMaxDeviceMembers = 17;

// Plate memory addresses.
constexpr uint32_t kMemoryConfiguration = 0;  // the configuration bytes
constexpr uint32_t kMemoryLevels = 16;        // the level table

// Acquisition control modes of the walkway.
constexpr uint32_t kAcquisitionStart = 1;  // (count, 1) starts a recording of count images

constexpr std::size_t kVersionReplySize = 8;
constexpr std::size_t kWalkwayStatusSize = 4;
constexpr std::size_t kWalkwayInfoSize = 8;

using VersionReply = std::array<uint8_t, kVersionReplySize>;
// Levels of the walkway's modules 1, 2 and 3, in this order; 0 is never sent.
using ModuleLevels = std::array<uint8_t, 3>;
// The five configuration bytes of the walkway.
using WalkwayConfiguration = std::array<uint8_t, 5>;

int UsbCountDevices(PlateTransport& transport);
// A request with reply (value 0).
bool UsbRequestIn(PlateTransport& transport, PlatePipe pipe, uint32_t code, uint32_t index,
                  std::span<uint8_t> reply);
// A request without reply.
bool UsbRequestOut(PlateTransport& transport, PlatePipe pipe, uint32_t code, uint32_t value,
                   uint32_t index);

bool ReadPlateVersion(PlateTransport& transport, PlatePipe pipe, VersionReply& reply);
// Reads `bytes.size()` bytes of the plate's memory at `address`.
bool ReadPlateMemory(PlateTransport& transport, uint32_t address, std::span<uint8_t> bytes);
// The walkway's 16-bit state (1 while recording) and 16-bit count of images recorded.
bool ReadWalkwayStatus(PlateTransport& transport, std::array<uint8_t, kWalkwayStatusSize>& reply);
// Byte sizes of the walkway's pending information and data blocks.
bool ReadWalkwayInfo(PlateTransport& transport, int32_t& infoSize, int32_t& dataSize);

// Electrode (128) or offset (129) level of a module: 0 on the native plates, 1 to 3
// on the walkway.
bool WriteElectrodeLevel(PlateTransport& transport, uint8_t level, uint8_t module);
bool WriteOffsetLevel(PlateTransport& transport, uint8_t level, uint8_t module);

// The native plate's start-up configuration, keeping its threshold byte.
bool WriteNativeConfiguration(PlateTransport& transport, uint8_t thresholdByte);
bool WriteWalkwayConfiguration(PlateTransport& transport, const WalkwayConfiguration& bytes);

// Native plates: (0, 0) asks for one image. Walkway: see the modes above.
bool AcquisitionControl(PlateTransport& transport, uint32_t imageCount, uint32_t mode);

// Electrode levels: the outcome kept starts as a failure and the writing stops after
// any module that leaves it a failure (so a 0 for module 1 sends nothing).
bool WriteWalkwayElectrodeLevels(PlateTransport& transport, const ModuleLevels& levels);
// Offsets try every module; the result is the last request's outcome, false when
// none was sent.
bool WriteWalkwayOffsetLevels(PlateTransport& transport, const ModuleLevels& levels);

}  // namespace vardbox
