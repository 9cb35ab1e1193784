/*
 * Passes a recording's scene or foot on to the transport behind an opened plate, with the settings
 * file read afresh at each call. A plate without a transport is left alone.
 */
#include "plates/simulated_recording.h"

#include "plates/plate_device_part.h"
#include "plates/plate_driver.h"
#include "plates/plate_transport_factory.h"
#include "settings/library_settings.h"

namespace vardbox {

namespace {

// The opened device of a plate, reached as its drivers reach it.
struct DeviceAccess : TPlateDriver {
  static PlateTransport* OpenedTransport(TPlate& plate) { return DeviceOf(plate).transport.get(); }
};

}  // namespace

void ShowSimulatedRecording(TPlate& plate, SimulatedRecording recording) {
  PlateTransport* transport = DeviceAccess::OpenedTransport(plate);
  if (transport == nullptr) return;
  ShowSimulatedScene(*transport, platform::IniFile(SettingsFilePath()), recording);
}

void ShowSimulatedFoot(TPlate& plate, uint8_t foot) {
  PlateTransport* transport = DeviceAccess::OpenedTransport(plate);
  if (transport == nullptr) return;
  // The transport as first argument selects the overload on transports, so this is no recursion.
  ShowSimulatedFoot(*transport, platform::IniFile(SettingsFilePath()), foot);
}

}  // namespace vardbox
