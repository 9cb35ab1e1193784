/*
 * Gives family drivers their default behaviour and picks the driver for a family. A driver must
 * write its own Open; where it leaves the rest alone, Start and Stop answer -1 and Read leaves the
 * destination untouched.
 */
#include "plates/plate_driver.h"

#include "platform/plate_transport.h"
#include "plates/plate_device_part.h"

namespace vardbox {

namespace {

// A model without a driver is never opened.
class TNoDriver final : public TPlateDriver {
 public:
  int32_t Open(TPlate&) const override { return kNotOpen; }
};

}  // namespace

void TPlateDriver::Configure(TPlate&) const {}

int32_t TPlateDriver::Start(TPlate&) const { return kNotOpen; }

int32_t TPlateDriver::Stop(TPlate&) const { return kNotOpen; }

void TPlateDriver::Read(TPlate&, uint8_t*, int) const {}

// Goes through DeviceOf because TransportOf would create a transport just to close it.
void TPlateDriver::Release(TPlate& plate) const {
  if (auto& transport = DeviceOf(plate).transport) transport->ClosePipe(PlatePipe::kData);
}

const TPlateDriver& DriverOf(TPlateFamily family) {
  static const TNoDriver none;
  switch (family) {
    case TPlateFamily::Multiplexer:
      return MultiplexerDriver();
    case TPlateFamily::InterfaceLibrary:
      return InterfaceLibraryDriver();
    case TPlateFamily::NativeUsb:
      return NativeUsbDriver();
    case TPlateFamily::Walkway:
      return WalkwayDriver();
    default:
      return none;
  }
}

}  // namespace vardbox
