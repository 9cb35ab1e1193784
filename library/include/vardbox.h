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

// Iso-pressure levels and foot rotation.

// The three iso-pressure zone thresholds, in percent of each image's maximum (zone 1
// the highest); kept for the run, never written to Vardbox.ini.
VD_EXPORT void VDIsoSetPc(uint8_t pc1, uint8_t pc2, uint8_t pc3);
VD_EXPORT void VDIsoGetPc(uint8_t* pc1, uint8_t* pc2, uint8_t* pc3);

// Loads acquisition id and turns its left and right feet by whole degrees (clockwise
// on the screen; 0 leaves a foot as it is). With save 0 only the two maximum images
// turn, in memory, and the result is -1. Otherwise every image turns, the acquisition
// is normalised and appended as a new Data record whose key is returned; the source
// record is left unchanged. A turned image keeps no value in its last line and last
// column. -1 when the record cannot be loaded or stored.
VD_EXPORT int32_t VDRotateFoot(int32_t id, int32_t leftAngle, int32_t rightAngle, uint8_t save);

// Posture plate.

// Opens the posture plate after the library has started, on [PlatePosturo] PortComm;
// with reopen, the port that the host's port scan left open ([PlatePosturo] hComm) is
// taken over when it is that port, and the calibration and offsets come from the
// settings. 1 opened, also when something stands on the plate (the link then returns
// reads at once on the older plate); -8 no Vardbox.ini; otherwise the plate's code
// (-3 port not openable, -5 no reply, -6 unreadable reply, -10 "BADCOM").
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

// Keyed options: 38 language, 40 sensor threshold, 41 drawing percentage, 42 drawing
// offsets (high 16 bits X, low 16 bits Y); -1 for any other key.
VD_EXPORT int32_t VDSetConfiguration(uint16_t key, int32_t value);
// 39 gives 720, 40 the sensor threshold, 45 and 46 the connected native plate's version
// numbers; -1 for any other key or when the plate cannot tell.
VD_EXPORT int32_t VDGetConfiguration(uint16_t key);
VD_EXPORT int32_t VDSetFilter(int32_t ignored, uint8_t threshold);
VD_EXPORT int32_t VDGetPlateAcq();
VD_EXPORT int32_t VDGetPlateMeasure();

// Posture result exports.

// The posture result blocks, filled in the caller's memory.
struct TPostResult {  // results of a timed pressure-plate sequence
  float Value[24];
};
struct TPostStats {  // statistics of a posture window: 0-35 raw, 36-40 centre of gravity
  float Value[41];
};
struct TPostSpectrum {  // band ratios and spectral points of a posture window
  float Value[46];
};
static_assert(sizeof(TPostResult) == 24 * 4 && sizeof(TPostStats) == 41 * 4 &&
              sizeof(TPostSpectrum) == 46 * 4);

// Copies the raw frames of the channel holding id into the work copy and checks them;
// with buffer, assigns every single of the work copy to it. 0, or -2 (buffer untouched,
// a line in the library log) when a used x or y exceeds 1000 mm.
VD_EXPORT int32_t VDLoadDataPost(int32_t id, std::vector<float>* buffer);

// Loads posture record ids[i - 1] into channel i for every channel (ChannelSlots of
// them); a channel that already holds its id is not reloaded, an id of 0 empties it.
// 1, or -1 when a load fails (the drawing area cleared, later channels untouched).
VD_EXPORT int32_t VDLoadMultiPost(const int32_t* ids);

// Reloads the acquisition id and writes the results of its image centres: 1, or -1
// (the block zeroed) when it does not load.
VD_EXPORT int32_t VDResultPost(int32_t id, TPostResult* result);

// Statistics and spectral results of the analysis window of the channel holding id
// (the previous window when none holds it), for centre base baseCode (0 triangle,
// 1 force centre, 2 malleolar axis, 3 polygon, 4 and 5 the pressure plate's centre):
// 1, or -1 (nothing written) when id is 0.
VD_EXPORT int32_t VDCalculPost(int32_t id, uint8_t baseCode, TPostStats* stats,
                               TPostSpectrum* spectrum);

// Graph series of the analysis window of the channel holding id, assigned to the two
// streams as the bytes of singles, or of 16-bit counts for graph types 1 and 6
// (N frames, M = N / 2 rounded half to even): 0 raw X and Y (N each), 1 position
// histograms (961 counts each), 2 sector histogram (37 each), 3 raw spectra (N / 2
// each), 4 auto-correlations (M each), 5 inter-correlation (2M in streamA only),
// 6 histograms around the raw mean, 7 centre-of-gravity X and Y (N each), 8 its spectra.
// Another type writes nothing. 1, or -1 when id is 0.
VD_EXPORT int32_t VDGraphPost(int32_t id, uint8_t graphType, uint8_t baseCode,
                              std::vector<uint8_t>* streamA, std::vector<uint8_t>* streamB);

// Spectrum kind (0 amplitude, 1 power, 2 real part, 3 imaginary part) and window
// code (0 to 8, 7 Hamming) of the spectra; the low byte of each is used.
VD_EXPORT void VDSetParamFFT(int32_t kind, int32_t window);

// Reloads posture record ids[i - 1] into channel i for every channel (0 empties it) and
// applies filter 1 (low-pass) or 2 (high-pass) for the channel's frequency (5, 10, 20
// or 40 Hz; other frequencies stay unfiltered); filter 0 leaves the stored samples.
VD_EXPORT void VDSetFilterPost(const int32_t* ids, int32_t filter);

// The instability series of the timed sequence id, in the length unit, assigned to
// stream: 1; -1 when it does not load; -5 when it is not a timed sequence.
VD_EXPORT int32_t VDInstabilitePost(int32_t id, std::vector<float>* stream);
