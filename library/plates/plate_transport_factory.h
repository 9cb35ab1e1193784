// Which transport a native plate is reached through: Vardbox.ini [PLATE] Transport,
// "usb" (the default) for a real plate over libusb, "simulated" for the simulated
// plates ([PLATE] SimulatedScene "standing", the default, or "step" for the native
// plates; the walkway always walks).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/plate_transport.h"
#include "platform/ini.h"

namespace vardbox {

// The transport for plate type code `model` (9, 11 and 14 native, 12 the walkway).
std::unique_ptr<PlateTransport> CreatePlateTransport(const platform::IniFile& settings,
                                                     int32_t model);

}  // namespace vardbox
