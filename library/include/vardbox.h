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

// A device context: a painter open on the host's picture.
class QPainter;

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

// Colour scale. Colours are 0x00BBGGRR.

// Rebuilds the default levels, background and special colours (entries 0 to 117); 0.
VD_EXPORT int32_t VDInitColors();

// Stores colour in entry index (0 to 119; above that nothing is stored); returns index.
VD_EXPORT int32_t VDSetColor(uint8_t index, uint32_t color);

// Entry index, or 0 above 119.
VD_EXPORT uint32_t VDGetColor(uint8_t index);

// Draws the colour legend (no text) in the rectangle: scale kind 5 the seven reds of
// duration x pressure, 6 the seven blues of contact duration, any other the 100 levels;
// horizontal when wider than tall, lowest colour at the left or the top. reserved is
// ignored. The painter's background is left transparent (white) when transparent is
// nonzero, else opaque in the background colour.
VD_EXPORT void VDColorSampleDC(QPainter* dc, int32_t left, int32_t top, int32_t right,
                               int32_t bottom, int16_t reserved, uint8_t transparent,
                               uint8_t scaleKind);

// As VDColorSampleDC, into the window's picture.
VD_EXPORT void VDColorSample(VDWindow window, int32_t left, int32_t top, int32_t right,
                             int32_t bottom, int16_t reserved, uint8_t transparent,
                             uint8_t scaleKind);

// As VDColorSampleDC, into a white bitmap right wide and bottom high saved as a BMP file
// under fileName; on any failure the file is left as it was and nothing is reported.
VD_EXPORT void VDColorSampleToFile(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int16_t reserved, uint8_t transparent, uint8_t scaleKind,
                                   const char* fileName);

// Posture plate.

// Opens the posture plate after the library has started, on [PlatePosturo] PortComm;
// with reopen, the port that the host's port scan left open ([PlatePosturo] hComm) is
// taken over when it is that port, and the calibration and offsets come from the
// settings. 1 opened (the link then returns reads at once on the older plate); 0 not
// wanted; -8 no Vardbox.ini; otherwise the plate's code (-2 not configured, -3 port
// not openable, -5 no reply, -6 unreadable reply, -10 "BADCOM").
VD_EXPORT int32_t VDInitPlate(uint8_t reopen);

// Measures the offsets of the empty posture plate and stores them in Vardbox.ini:
// 1; 2 when something is on the plate; -2 not configured; -3 port not open; -5, -6.
VD_EXPORT int32_t VDTestPFVide();

// Reads the three calibration coefficients (raw units per kilogram) from the posture
// plate's memory into coefficients[0..2], also when the read fails, and stores them in
// Vardbox.ini when it succeeds. The read's code: 1, -2, -3, -5, -6, -10.
VD_EXPORT int32_t VDReadCoefCalibration(float* coefficients);

// The pro switch: the next open reads the coefficients from the plate's memory.
VD_EXPORT void VDSetProPlate(bool value);

// Live centre of pressure: starts the posture plate streaming at 20 frames per second.
// 1; -2 the plate is not configured; -3 its port cannot be opened or set up.
VD_EXPORT int32_t VDStartAcquiCG();

// Reads one fresh frame: x and y in millimetres from the plate's centre (y towards
// load cell 2) and the load in kilograms. 1, or -1 (outputs unchanged) when no frame
// could be read. Pauses 20 ms after the read.
VD_EXPORT int32_t VDReadCG(float* x, float* y, float* load);

// Stops the posture plate's streaming; 1.
VD_EXPORT int32_t VDStopAcquiCG();

// Units, display formats, last user and positioner. The unit setters take effect on the
// unit table at the next VDTranslate, configuration key 38 or start.
VD_EXPORT int32_t VDGetUnitPressure();
VD_EXPORT void VDSetUnitPressure(int32_t unit);
VD_EXPORT int32_t VDGetMesureSystem();
VD_EXPORT void VDSetMesureSystem(int32_t system);
VD_EXPORT void VDGetPressureFormat(std::string* text);
VD_EXPORT void VDGetSurfFormat(std::string* text);
VD_EXPORT void VDGetPathFieldFormat(std::string* text);
VD_EXPORT void VDSetLastUser(int32_t key);
VD_EXPORT int32_t VDGetLastUser();
VD_EXPORT void VDSetPositioneur(int32_t value);
VD_EXPORT uint8_t VDGetFilter();
VD_EXPORT uint8_t VDGetUsbFilter();

// Reading threads.

// The coupled scan speed is not measured: -1 whatever the argument.
VD_EXPORT int32_t VDScanCouplageSpeed(int32_t unused);

// Live plate exports.

// Images per second the connected plate delivers, counted over half a second (100 at
// once for the native USB plates); 0 when the plate cannot be started.
VD_EXPORT int32_t VDScanSpeed();

// Builds the ghost table of the empty plate (models 7 and 9) and stores it in
// Vardbox.ini: the number of ghost sensors, or -1.
VD_EXPORT int32_t VDBuildGhostList();

// Starts the plate's continuous reading for the host's live loops: 1; -1 the walkway
// refused its parameters; -6 model 7 could not start measuring.
VD_EXPORT int32_t VDStartAcqContinue();

// Stops the continuous reading; 1.
VD_EXPORT int32_t VDStopAcqContinue();

// Sets the posture analysis window in whole seconds (truncated; a negative start is
// 0; the two swapped when the end comes first); returns the end.
VD_EXPORT int32_t VDCutPosturo(float start, float end);
