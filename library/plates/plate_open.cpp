// Opening and closing the plate through its family's driver, and the native plates'
// small requests.
#include <algorithm>
#include <array>
#include <vector>

#include "settings/library_settings.h"
#include "plates/plate_device.h"
#include "plates/plate_device_part.h"
#include "plates/plate_driver.h"
#include "plates/plate_transport_factory.h"
#include "plates/usb_protocol.h"
#include "platform/db/table.h"
#include "platform/ini.h"

namespace vardbox {

namespace {

constexpr int32_t kOpen = 1;
constexpr int32_t kNotOpen = -1;

// Memory addresses of the two single configuration bytes.
constexpr uint32_t kElectrodeByteAddress = 1;
constexpr uint32_t kOffsetByteAddress = 2;

}  // namespace

// Looked up from Model at each call, so a device has to be released while Model still names the
// family that opened it.
const TPlateDriver& TPlate::Driver() const {
  return DriverOf(FamilyOf(Model));
}

TPlate::Device& TPlate::Dev() {
  if (!device_) device_ = std::make_unique<Device>();
  return *device_;
}

// Created from the settings on first use and then kept, so a transport given earlier through
// SetTransport is used instead. The device part owns it; the pointer ends with ReleaseDevice or
// another SetTransport.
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

void TPlate::RestartScene(const platform::IniFile& settings, int32_t model) {
  if (!device_ || !device_->transport || !IsSimulatedTransport(*device_->transport)) return;
  const bool sameModel = model == static_cast<int32_t>(Model);
  // Another model, or a walkway of another length, can't be restarted in place; releasing the
  // device makes the next use create a new transport.
  if (!sameModel || !RestartSimulatedScene(*device_->transport, settings)) ReleaseDevice();
}

int32_t TPlate::Open(const std::string& name, platform::db::Table& plates) {
  if (!plates.setIndexName("Name").ok() || !plates.findKey({name.substr(0, kPlateNameLength)})) {
    return kNotOpen;
  }
  // An open plate keeps the description its device gave.
  if (!IsOpen) LoadFromRow(plates);
  return Driver().Open(*this);
}

// Keeps the transport object for a later Open. True only when the data pipe was open, though
// IsOpen is cleared in either case.
bool TPlate::Close() {
  IsOpen = false;
  if (!device_ || !device_->transport || !device_->transport->IsPipeOpen(PlatePipe::kData)) {
    return false;
  }
  device_->transport->ClosePipe(PlatePipe::kData);
  return true;
}

void TPlate::ReleaseDevice() {
  // The driver reaches the transport through device_, so its Release has to run before the reset.
  if (IsOpen && device_) Driver().Release(*this);
  IsOpen = false;
  device_.reset();
}

int32_t TPlate::Stop() {
  if (!IsNativeUsb(Model)) return kNotOpen;
  if (PlateTransport* t = Transport()) AcquisitionControl(*t, 0, 0);
  return kOpen;
}

// Reads two images into a scratch buffer and drops them, ignoring the read results. The lower
// limit of 1 keeps a ReadTimeout of 0 from becoming the 0 that plain reads use.
int32_t TPlate::Flush() {
  if (!IsNativeUsb(Model)) return kNotOpen;
  PlateTransport* t = Transport();
  std::vector<uint8_t> scratch(SensorCount);
  // Overlapped reads get the read time-out; plain reads wait for their image.
  const int timeoutMs = UsbOverlapped ? std::max(ReadTimeout, 1) : 0;
  for (int k = 0; k < 2 && t != nullptr; ++k) t->Read(PlatePipe::kData, scratch, timeoutMs);
  return kOpen;
}

// A byte is 0 to 255, so -1 can't be mistaken for one. Any value of `which` other than 1 reads the
// offset byte.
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
  const PlatePipe pipe = IsWalkway(Model) ? PlatePipe::kInfo : PlatePipe::kData;
  if (t == nullptr || !ReadPlateVersion(*t, pipe, reply)) return kNotOpen;
  // The higher byte counts hundreds: reply[3] = 2 and reply[2] = 5 give 205. On failure both
  // outputs keep their values.
  first = reply[3] * 100 + reply[2];
  second = reply[5] * 100 + reply[4];
  return kOpen;
}

}  // namespace vardbox
