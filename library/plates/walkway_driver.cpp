// The walkway family (Drovan): a native USB device of several modules, read in blocks
// through its own requests (SetParams, StartScanN, ReadBlock...) rather than image by
// image; its version and status come on the information pipe.
#include <array>

#include "platform/plate_transport.h"
#include "plates/plate_device_part.h"
#include "plates/plate_driver.h"
#include "plates/plate_unit_state.h"
#include "plates/usb_plate_open.h"
#include "plates/usb_protocol.h"

namespace vardbox {

namespace {

// Settle delays around the level and configuration reads, in milliseconds.
constexpr uint32_t kWalkwaySettleMs = 200;
constexpr std::size_t kConfigurationBytes = 4;
constexpr uint16_t kWalkwayLines = 64;
constexpr uint16_t kWalkwayColumnsPerModule = 64;

class TWalkwayDriver final : public TPlateDriver {
 public:
  int32_t Open(TPlate& plate) const override {
    if (!plate.IsOpen) {
      PlateTransport* t = TransportOf(plate);
      plate.IsOpen = t != nullptr && WalkwayOpen(*t) == kOpen;
      if (!plate.IsOpen) return kNotOpen;
      Configure(plate);
    }
    return plate.IsOpen ? kOpen : kNotOpen;
  }

  void Configure(TPlate& plate) const override {
    PlateTransport* t = TransportOf(plate);
    if (t != nullptr) t->Settle(kWalkwaySettleMs);
    plate.ReadThresholds();
    if (t != nullptr) t->Settle(kWalkwaySettleMs);
    std::array<uint8_t, kConfigurationBytes> configuration{};
    if (t != nullptr && ReadPlateMemory(*t, kMemoryConfiguration, configuration)) {
      WalkwayModules = configuration[1];
      WalkwayGeneration = configuration[2] == 2 ? 2 : 1;
      WalkwayThresholdByte = configuration[3];
    }
    plate.NbCapX = static_cast<uint16_t>(WalkwayModules * kWalkwayColumnsPerModule);
    plate.NbCapY = kWalkwayLines;
    plate.SensorCount = static_cast<uint16_t>(plate.NbCapX * kWalkwayLines);
    plate.Normalise = true;
  }

  void Release(TPlate& plate) const override {
    TPlateDriver::Release(plate);
    if (auto& transport = DeviceOf(plate).transport) transport->ClosePipe(PlatePipe::kInfo);
  }
};

}  // namespace

const TPlateDriver& WalkwayDriver() {
  static const TWalkwayDriver driver;
  return driver;
}

}  // namespace vardbox
