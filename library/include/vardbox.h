// VardBox: the library's one public header. Every export is a flat C function
// under its own name; the host binds them from libvardbox.so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#if defined(VARDBOX_BUILDING)
#define VD_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define VD_EXPORT extern "C"
#endif

// A host window: opaque pointer to the host's platform::PaintBox or main window object.
using VDWindow = void*;

// Library start and stop.

// Assigns the library version ("7.20", or "7,20" where the decimal separator is a comma).
VD_EXPORT void VDGetVersion(std::string* text);

// Checks the database schema on the alias before the library starts (createAlias: the
// alias is written again on HostFolder/DATA). 1 when it passes; -1 alias unreadable,
// -2 no Version table, -3 no "Data" row, -4 schema below minVersion (31 for 3.1),
// -5 a table named in Version is missing.
VD_EXPORT int32_t VDCheckDBVersion(const char* alias, bool createAlias, int32_t minVersion);

// Starts the library on the alias; flags: bit 0 the dynamic parameter dialog, bit 1 the
// posture parameter dialog, bit 2 posture mode, bit 10 the posture plate beside the
// pressure plate. 1 started; 2 the posture plate asks the patient to step off and
// start again; -1 another process than the one that loaded the library; -2 already
// started; -3 the start failed (the library is stopped again); -5 the pressure plate
// did not open; -6 the posture plate did not open.
VD_EXPORT int32_t VDInit(int32_t ignored, VDWindow hostWnd, const char* alias, int32_t flags);

// Stops the library: 1, or -1 (nothing changed) while an acquisition or live display runs.
VD_EXPORT int32_t VDExit();

// Selects the dictionary language from a Windows primary language identifier; true.
VD_EXPORT bool VDTranslate(int32_t language);

// Library settings file.

// Writes the recording settings, the units, the last user and the thresholds back
// to Vardbox.ini.
VD_EXPORT void VDSaveIni();

// Reads the three posture constants of Vardbox.ini again, when the file exists.
VD_EXPORT void VDConfigConstPost();
