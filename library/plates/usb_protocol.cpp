#include "plates/usb_protocol.h"

#include <algorithm>

namespace vardbox {

namespace {

// First word of the native start-up configuration.
constexpr uint32_t kNativeConfigurationValue = 2 * 256 + 1;

uint32_t LevelValue(uint8_t level, uint8_t module) {
  return uint32_t{level} * 256 + module;
}

int32_t LittleEndian32(const uint8_t* bytes) {
  return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                              uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24);
}

}  // namespace

int UsbCountDevices(PlateTransport& transport) {
  return std::clamp(transport.CountDevices(), 0, kMaxDeviceMembers);
}

bool UsbRequestIn(PlateTransport& transport, PlatePipe pipe, uint32_t code, uint32_t index,
                  std::span<uint8_t> reply) {
  return transport.RequestIn(pipe, EncodeRequestBlock({code, 0, index}), reply);
}

bool UsbRequestOut(PlateTransport& transport, PlatePipe pipe, uint32_t code, uint32_t value,
                   uint32_t index) {
  return transport.RequestOut(pipe, EncodeRequestBlock({code, value, index}));
}

bool ReadPlateVersion(PlateTransport& transport, PlatePipe pipe, VersionReply& reply) {
  return UsbRequestIn(transport, pipe, kRequestVersion, 0, reply);
}

bool ReadPlateMemory(PlateTransport& transport, uint32_t address, std::span<uint8_t> bytes) {
  return UsbRequestIn(transport, PlatePipe::kData, kRequestReadMemory, address, bytes);
}

bool ReadWalkwayStatus(PlateTransport& transport, std::array<uint8_t, kWalkwayStatusSize>& reply) {
  return UsbRequestIn(transport, PlatePipe::kData, kRequestWalkwayStatus, 0, reply);
}

bool ReadWalkwayInfo(PlateTransport& transport, int32_t& infoSize, int32_t& dataSize) {
  std::array<uint8_t, kWalkwayInfoSize> reply{};
  if (!UsbRequestIn(transport, PlatePipe::kData, kRequestWalkwayInfo, 0, reply)) return false;
  infoSize = LittleEndian32(reply.data());
  dataSize = LittleEndian32(reply.data() + 4);
  return true;
}

bool WriteElectrodeLevel(PlateTransport& transport, uint8_t level, uint8_t module) {
  return UsbRequestOut(transport, PlatePipe::kData, kRequestElectrodeLevel,
                       LevelValue(level, module), 0);
}

bool WriteOffsetLevel(PlateTransport& transport, uint8_t level, uint8_t module) {
  return UsbRequestOut(transport, PlatePipe::kData, kRequestOffsetLevel, LevelValue(level, module),
                       0);
}

bool WriteNativeConfiguration(PlateTransport& transport, uint8_t thresholdByte) {
  return UsbRequestOut(transport, PlatePipe::kData, kRequestConfiguration,
                       kNativeConfigurationValue, uint32_t{thresholdByte} * 256);
}

bool WriteWalkwayConfiguration(PlateTransport& transport, const WalkwayConfiguration& b) {
  const uint32_t value = uint32_t{b[2]} * 1024 + uint32_t{b[1]} * 256 + b[0];
  const uint32_t index = uint32_t{b[4]} * 256 + b[3];
  return UsbRequestOut(transport, PlatePipe::kData, kRequestConfiguration, value, index);
}

bool AcquisitionControl(PlateTransport& transport, uint32_t imageCount, uint32_t mode) {
  return UsbRequestOut(transport, PlatePipe::kData, kRequestAcquisitionControl, imageCount, mode);
}

bool WriteWalkwayElectrodeLevels(PlateTransport& transport, const ModuleLevels& levels) {
  bool written = false;
  for (uint8_t module = 1; module <= levels.size(); ++module) {
    const uint8_t level = levels[module - 1];
    if (level != 0) written = WriteElectrodeLevel(transport, level, module);
    if (!written) break;
  }
  return written;
}

bool WriteWalkwayOffsetLevels(PlateTransport& transport, const ModuleLevels& levels) {
  bool written = false;
  for (uint8_t module = 1; module <= levels.size(); ++module) {
    const uint8_t level = levels[module - 1];
    if (level != 0) written = WriteOffsetLevel(transport, level, module);
  }
  return written;
}

}  // namespace vardbox
