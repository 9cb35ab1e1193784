// Which transport a native plate is reached through: Vardbox.ini [PLATE] Transport,
// "usb" (the default) for a real plate over libusb, "simulated" for the simulated
// plates ([PLATE] SimulatedScene "standing", "step" or "crossing" for the native plates;
// without one, steps for a dynamic and standing otherwise, see ShowSimulatedScene), whose steps
// [PLATE] SimulatedFoot makes: "right", the default, "left", or
// "alternate" for a left step, then a right one, and so on; the walkway always walks).
#pragma once

#include <cstdint>
#include <memory>

#include "plates/plate_model.h"
#include "platform/ini.h"
#include "platform/plate_transport.h"

namespace vardbox {

// The sensors a side of a native model (40 Melka, 64 Melkax, 48 the others): what the
// plate must report at open, and what a simulated one reports.
uint8_t NativeSide(TPlateModel model);

// The transport for a native model (Lovra, Melka, Melkax) or the walkway (Drovan).
std::unique_ptr<PlateTransport> CreatePlateTransport(const platform::IniFile& settings,
                                                     TPlateModel model);

// A plate stays open when the library stops, as a real one stays plugged in; at the next
// start a simulated native plate shows the scene the settings name then, from its first
// image, and the simulated walkway walks with the first foot they name. False when the
// settings name a walkway of another length, which only a new device can be. Any other
// transport is left as it is.
bool RestartSimulatedScene(PlateTransport& transport, const platform::IniFile& settings);
// What a recording shows on a simulated native plate whose settings name no scene: a
// person standing; the steps of a two-feet dynamic, upright on the plate; a step recorded
// alone, walked across the plate along its columns as on a small plate (the library turns
// such a step upright from the way its centre moved).
enum class SimulatedRecording { kStanding, kTwoFeetSteps, kStepAlone };
// A simulated native plate whose settings name no SimulatedScene shows the recording's
// scene, its steps by the sides in turn unless SimulatedFoot names one. A scene named in
// the settings holds for every recording.
void ShowSimulatedScene(PlateTransport& transport, const platform::IniFile& settings,
                        SimulatedRecording recording);
// The foot (1 left, 2 right) a two-feet recording waits for next, on a simulated native
// plate stepping by default (neither SimulatedScene nor SimulatedFoot named): that foot steps.
void ShowSimulatedFoot(PlateTransport& transport, const platform::IniFile& settings, uint8_t foot);
// The transport is one of the simulated plates or walkway.
bool IsSimulatedTransport(PlateTransport& transport);
// The settings name the simulated transport: a workstation whose plates are simulated and
// whose driver libraries are stand-ins.
bool NamesSimulatedTransport(const platform::IniFile& settings);

}  // namespace vardbox
