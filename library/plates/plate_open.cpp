// Opening and closing the plate of each model, and the native plates' small requests.
#include <algorithm>
#include <array>
#include <vector>

#include "plates/driver_library.h"
#include "settings/library_settings.h"
#include "plates/plate_device.h"
#include "plates/plate_device_part.h"
#include "plates/plate_transport_factory.h"
#include "plates/plate_unit_state.h"
#include "plates/usb_plate_open.h"
#include "plates/usb_protocol.h"
#include "platform/clock.h"
#include "platform/db/table.h"
#include "platform/ini.h"

namespace vardbox {

namespace {

constexpr int32_t kOpen = 1;
constexpr int32_t kNotOpen = -1;
constexpr int32_t kMuxNoAnswer = -5;  // model 7: the multiplexer does not answer

// Images per second at most.
constexpr int32_t kMuxMaxRate = 150;
constexpr int32_t kNativeMaxRate = 250;

// Settle delays of the native open, in milliseconds.
constexpr uint32_t kRetryDelayMs = 100;
constexpr uint32_t kWarmUpCloseMs = 150;
constexpr uint32_t kReopenSettleMs = 200;
// Settle delays around the walkway's level and configuration reads.
constexpr uint32_t kWalkwaySettleMs = 200;
// The multiplexer's stop needs this long before its library may go.
constexpr uint32_t kMuxStopMs = 3;

// Threshold byte taken when the configuration cannot be read.
constexpr uint8_t kDefaultConfigThreshold = 2;
constexpr std::size_t kConfigurationBytes = 4;
// Memory addresses of the two single configuration bytes.
constexpr uint32_t kElectrodeByteAddress = 1;
constexpr uint32_t kOffsetByteAddress = 2;

constexpr uint16_t kWalkwayLines = 64;
constexpr uint16_t kWalkwayColumnsPerModule = 64;

bool IsNative(int32_t model) {
  return model == kModelLovra || model == kModelMelka || model == kModelMelkax;
}

// The sensors a side a native model has.
int NativeSide(int32_t model) {
  switch (model) {
    case kModelMelka:
      return 40;
    case kModelMelkax:
      return 64;
    default:
      return 48;
  }
}

}  // namespace

TPlate::Device& TPlate::Dev() {
  if (!device_) device_ = std::make_unique<Device>();
  return *device_;
}

PlateTransport* TPlate::Transport() {
  Device& dev = Dev();
  if (!dev.transport) {
    dev.transport = CreatePlateTransport(platform::IniFile(SettingsFilePath()), Model);
  }
  return dev.transport.get();
}

void TPlate::SetTransport(std::unique_ptr<PlateTransport> transport) {
  Dev().transport = std::move(transport);
}

int32_t TPlate::Open(const std::string& name, platform::db::Table& plates) {
  if (!plates.setIndexName("Name").ok() || !plates.findKey({name.substr(0, kPlateNameLength)})) {
    return kNotOpen;
  }
  // An open plate keeps the description its device gave.
  if (!IsOpen) LoadFromRow(plates);

  switch (Model) {
    case kModelVeska: {
      int32_t result = kOpen;
      if (!IsOpen) {
        if (DriverEntries.muxTest == nullptr) {
          result = kNotOpen;
        } else if (DriverEntries.muxTest() != 0) {
          result = kMuxNoAnswer;
        } else {
          LoadGhostTable();
        }
      }
      IsOpen = result == kOpen;
      MaxRate = kMuxMaxRate;
      Normalise = true;
      return result;
    }
    case kModelDune: {
      // A second open of an open plate fails and leaves it closed.
      bool opened = false;
      if (!IsOpen && DriverEntries.init_interface_ardune != nullptr) {
        opened = DriverEntries.init_interface_ardune(0) >= 0;
      }
      Normalise = true;
      IsOpen = opened;
      break;
    }
    case kModelLovra:
    case kModelMelka:
    case kModelMelkax:
      if (!IsOpen && !OpenNative()) return kNotOpen;
      break;
    case kModelDrovan:
      if (!IsOpen && !OpenWalkway()) return kNotOpen;
      break;
    default:
      return kNotOpen;
  }
  return IsOpen ? kOpen : kNotOpen;
}

bool TPlate::OpenNative() {
  PlateTransport* t = Transport();
  if (t == nullptr) return false;
  int32_t side = ZorpadInit(*t, DiagLevels);
  if (side <= 0) {
    platform::sleepMs(kRetryDelayMs);
    side = ZorpadInit(*t, DiagLevels);
  }
  if (side > 0) {
    // A first read after power-up may fail: read one image and open again.
    Stop();
    std::vector<uint8_t> scratch(SensorCount);
    ReadImage(scratch.data(), 1);
    t->ClosePipe(PlatePipe::kData);
    platform::sleepMs(kWarmUpCloseMs);
    side = ZorpadInit(*t, DiagLevels);
    platform::sleepMs(kReopenSettleMs);
  }
  if (side <= 0) {
    side = ZorpadInit(*t, DiagLevels);
    platform::sleepMs(kReopenSettleMs);
  }
  if (side <= 0) {
    IsOpen = false;
    return false;
  }
  // A plate of another size than the model named would be read wrongly: leave it closed.
  if (side != NativeSide(Model)) {
    t->ClosePipe(PlatePipe::kData);
    IsOpen = false;
    return false;
  }
  IsOpen = true;
  NbCapX = NbCapY = static_cast<uint16_t>(side);
  SensorCount = static_cast<uint16_t>(side * side);
  MaxRate = kNativeMaxRate;
  std::array<uint8_t, kConfigurationBytes> configuration{};
  Dev().configThreshold = ReadPlateMemory(*t, kMemoryConfiguration, configuration)
                              ? configuration[3]
                              : kDefaultConfigThreshold;
  if (Model == kModelLovra) LoadGhostTable();
  Normalise = true;
  return true;
}

bool TPlate::OpenWalkway() {
  PlateTransport* t = Transport();
  IsOpen = t != nullptr && WalkwayOpen(*t) == kOpen;
  if (!IsOpen) return false;
  platform::sleepMs(kWalkwaySettleMs);
  ReadThresholds();
  platform::sleepMs(kWalkwaySettleMs);
  std::array<uint8_t, kConfigurationBytes> configuration{};
  if (ReadPlateMemory(*t, kMemoryConfiguration, configuration)) {
    WalkwayModules = configuration[1];
    WalkwayGeneration = configuration[2] == 2 ? 2 : 1;
    WalkwayThresholdByte = configuration[3];
  }
  NbCapX = static_cast<uint16_t>(WalkwayModules * kWalkwayColumnsPerModule);
  NbCapY = kWalkwayLines;
  SensorCount = static_cast<uint16_t>(NbCapX * kWalkwayLines);
  Normalise = true;
  return true;
}

bool TPlate::Close() {
  IsOpen = false;
  if (!device_ || !device_->transport || !device_->transport->IsPipeOpen(PlatePipe::kData)) {
    return false;
  }
  device_->transport->ClosePipe(PlatePipe::kData);
  return true;
}

void TPlate::ReleaseDevice() {
  if (IsOpen && device_) {
    if (Model == kModelVeska && device_->scanning && DriverEntries.muxClose != nullptr) {
      DriverEntries.muxClose();
      device_->scanning = false;
      platform::sleepMs(kMuxStopMs);
    }
    if (device_->transport) {
      device_->transport->ClosePipe(PlatePipe::kData);
      if (Model == kModelDrovan) device_->transport->ClosePipe(PlatePipe::kInfo);
    }
  }
  IsOpen = false;
  device_.reset();
}

int32_t TPlate::Stop() {
  if (!IsNative(Model)) return kNotOpen;
  if (PlateTransport* t = Transport()) AcquisitionControl(*t, 0, 0);
  return kOpen;
}

int32_t TPlate::Flush() {
  if (!IsNative(Model)) return kNotOpen;
  PlateTransport* t = Transport();
  std::vector<uint8_t> scratch(SensorCount);
  // Overlapped reads get the read time-out; plain reads wait for their image.
  const int timeoutMs = UsbOverlapped ? std::max(ReadTimeout, 1) : 0;
  for (int k = 0; k < 2 && t != nullptr; ++k) t->Read(PlatePipe::kData, scratch, timeoutMs);
  return kOpen;
}

int32_t TPlate::ReadConfigByte(int32_t which) {
  PlateTransport* t = Transport();
  std::array<uint8_t, 1> byte{};
  const uint32_t address = which == 1 ? kElectrodeByteAddress : kOffsetByteAddress;
  if (t == nullptr || !ReadPlateMemory(*t, address, byte)) return kNotOpen;
  return byte[0];
}

int32_t TPlate::ReadVersion(int32_t& first, int32_t& second) {
  PlateTransport* t = Transport();
  VersionReply reply{};
  // The walkway answers its version on the information pipe.
  const PlatePipe pipe = Model == kModelDrovan ? PlatePipe::kInfo : PlatePipe::kData;
  if (t == nullptr || !ReadPlateVersion(*t, pipe, reply)) return kNotOpen;
  first = reply[3] * 100 + reply[2];
  second = reply[5] * 100 + reply[4];
  return kOpen;
}

}  // namespace vardbox
