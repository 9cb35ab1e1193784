#include "plates/usb_plate_open.h"

#include "plates/usb_protocol.h"

namespace vardbox {

namespace {

constexpr uint32_t kSettleDelayMs = 200;        // a real plate needs it between two requests
constexpr uint32_t kWalkwayOpenDelayMs = 2000;  // the walkway starts up after its pipes open
constexpr uint32_t kWalkwayResetDelayMs = 500;  // between its version and the reset
constexpr int32_t kNoDevice = -1;
constexpr int32_t kNoAnswer = -2;
constexpr uint8_t kUnsetLevel = 255;  // a level the memory never received
constexpr DiagLevelBytes kDefaultDiagLevels = {35, 50, 20, 10, 5};
constexpr std::size_t kConfigurationSize = 8;

// Sensors a side reported by configuration byte 0.
int32_t SizeFromConfiguration(uint8_t byte0) {
  if (byte0 == 64 || byte0 == 40 || byte0 == 32) return byte0;
  return 48;
}

}  // namespace

int32_t ZorpadInit(PlateTransport& transport, DiagLevelBytes& diagLevels) {
  const int devices = UsbCountDevices(transport);
  transport.Settle(kSettleDelayMs);
  if (devices == 0) return kNoDevice;
  if (!transport.OpenPipe(PlatePipe::kData, 0)) return kNoDevice;

  transport.Settle(kSettleDelayMs);
  VersionReply version{};
  if (!ReadPlateVersion(transport, PlatePipe::kData, version)) return kNoAnswer;

  transport.Settle(kSettleDelayMs);
  DiagLevelBytes levels{};
  if (ReadPlateMemory(transport, kMemoryLevels, levels)) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
      diagLevels[i] = levels[i] == kUnsetLevel ? kDefaultDiagLevels[i] : levels[i];
    }
  }

  transport.Settle(kSettleDelayMs);
  std::array<uint8_t, kConfigurationSize> configuration{};
  if (!ReadPlateMemory(transport, kMemoryConfiguration, configuration)) return kNoAnswer;
  const int32_t size = SizeFromConfiguration(configuration[0]);

  // The plate answers; these writes are not checked.
  WriteNativeConfiguration(transport, configuration[3]);
  transport.Settle(kSettleDelayMs);
  WriteElectrodeLevel(transport, configuration[1], 0);
  transport.Settle(kSettleDelayMs);
  WriteOffsetLevel(transport, configuration[2], 0);
  return size;
}

int32_t WalkwayOpen(PlateTransport& transport) {
  transport.OpenPipe(PlatePipe::kData, 0);
  const bool infoOpen = transport.OpenPipe(PlatePipe::kInfo, 0);
  transport.Settle(kWalkwayOpenDelayMs);
  if (!infoOpen) return -1;

  VersionReply version{};
  const int32_t result = ReadPlateVersion(transport, PlatePipe::kInfo, version) ? 1 : -1;
  transport.Settle(kWalkwayResetDelayMs);
  AcquisitionControl(transport, 0, 0);
  return result;
}

}  // namespace vardbox
