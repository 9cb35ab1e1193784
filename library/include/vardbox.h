// VardBox: the library's one public header. Every export is a flat C function
// under its own name; the host binds them from libvardbox.so.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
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
// -5 a table named in Version is missing, -6 the database cannot be opened or read (a
// file that is not a database), -7 a database of another schema (tables, none of ours).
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

// Acquisition read-back. A key is a Data.ID_Acq (a Posturo.ID_Acq for the counting
// exports in posture mode). Exports that take a key load that acquisition as the
// current one only when it is not the current one already, so that edits in memory
// last until VDSaveModif. Image numbers count from 1.

// The record's DimImage; 0 for key 0; -1 when there is no Data record with that key.
VD_EXPORT int32_t VDSize(int32_t key);
// TypeAcq of the record (Posturo in posture mode, else Data); -1 when missing.
VD_EXPORT int32_t VDType(int32_t key);
// Frequence of the record (Posturo in posture mode, else Data); 0 when missing.
VD_EXPORT int32_t VDGetFreq(int32_t key);
// Posture mode: Duree x Frequence div 1000 of the Posturo record; otherwise NbImages of
// the Data record, halved for a two-feet record; -1 when missing.
VD_EXPORT int32_t VDNbImg(int32_t key);
// Seconds: posture mode Duree x 0.001 of the Posturo record; otherwise 0 for a static
// record, NbImages / Frequence for the others (0 without a frequency); -1.0 when missing.
VD_EXPORT double VDGetDuree(int32_t key);
// Deletes the Data record, and first, outside posture mode, the Posturo record (key VP)
// of a coupled one: 1, or -1 when no Data record has the key.
VD_EXPORT int32_t VDDelete(int32_t key);

// Loads the acquisition as the current one: NbImages, or -1 no record, -2 plate
// unknown, -3 failure, -4 empty images, -5 posture part failed. On success, with a
// buffer, copies the recorded images (NbImages x DimImage bytes) into it.
VD_EXPORT int32_t VDLoadData(int32_t key, uint8_t* buffer);
// The image period in ms; -1.0 when the load fails.
VD_EXPORT double VDGetDelaiImage(int32_t key);
// Time of image `image` in ms (the number limited to NbImages div 2 for a two-feet
// record, to NbImages otherwise); 0 for a static record or without a frequency; -1
// when the load fails.
VD_EXPORT int32_t VDGetTime(int32_t key, int32_t image);
// Copies DimImage bytes of image `image` to *buffer: a static record gives image 1; a
// two-feet record gives, above NbImages div 2, the foot's maximum image (foot 1 left,
// another right), else for foot 2 the right step's image of that number. Returns the
// image number used; -1 when the load fails; -5 (nothing copied) for a number that is
// not valid.
VD_EXPORT int32_t VDGetMatrix(int32_t key, uint16_t image, uint8_t foot, uint8_t** buffer);
// Pressure (pressure unit) of the sensor under the point (x, y) of the last VDInitDraw
// rectangle, in image `image` mapped as by VDGetMatrix: 0.0 on an unloaded sensor;
// -1.0 without a drawing window, when the load fails or outside the grid; -5.0 for an
// image number that is not valid (the user is told).
VD_EXPORT double VDGetValue(int32_t key, int32_t image, uint8_t foot, int32_t x, int32_t y);
// Bounds of the loaded sensors of the foot's reference image: 1; -1 without an
// acquisition object.
VD_EXPORT int32_t VDGetMesureRect(uint8_t foot, int32_t* top, int32_t* left, int32_t* height,
                                  int32_t* width);
// Images of the foot (1 left, 2 right) of the current two-feet acquisition up to its
// last loaded one; -1 for another foot or acquisition.
VD_EXPORT int32_t VDGetLastValidImgDyn(uint8_t foot);
// The two step periods of the current acquisition: 1; -1 (nothing written) when
// either is negative.
VD_EXPORT int32_t VDGetDureeImgDyn(int32_t* left, int32_t* right);
// The vertical offset of the current acquisition's sensor-ageing check.
VD_EXPORT float VDGetDeltaY();
// The posture reading's last load (kg) in a, its two angles (degrees) in b and c;
// returns the 32 bits of c. Outside posture mode all three are 0.
VD_EXPORT int32_t VDGetInfoAcqui(float* a, float* b, float* c);

// Phase marks of a two-feet record: foot 1 sets or gives I1..I4, another foot I5..I8.
// Index 1 to 4; the marks are stored at once. False when the load fails or the index
// is outside 1 to 4.
VD_EXPORT bool VDSetTimeDyn(int32_t key, uint8_t foot, int32_t index, int32_t image);
VD_EXPORT bool VDGetTimeDyn(int32_t key, uint8_t foot, int32_t* m1, int32_t* m2, int32_t* m3,
                            int32_t* m4);
// The three gait-phase percentages (p3 := 100 - p1 - p2 when they do not add up to 100); 1.
VD_EXPORT int32_t VDSetPhasePas(int32_t p1, int32_t p2, int32_t p3);
// The acquisition date (days since 1899-12-30) the next load's sensor-ageing rule uses.
VD_EXPORT void VDSetDateAcqui(double date);

// Edits of the current acquisition's images, in memory until VDSaveModif. Foot 0 edits
// every image, 1 the left step, 2 the right step, another image 1 only. Images
// compensated for sensor ageing are first read raw from the record again.

// Moves the foot one sensor towards column 0 (direction 0), line 0 (1), the last column
// (2) or the last line (3); a move that would push pressure off the plate is not made.
// 1; -1 when nothing is loaded or the raw images cannot be read.
VD_EXPORT int32_t VDMove(uint8_t foot, uint8_t direction);
// A quarter turn anticlockwise (left) or clockwise (right) of the foot's images; a
// timed sequence of plate model 13 is turned half round (mirrored in language 7) as a
// whole. 1; -1 when nothing is loaded or the grid is not square; -2 empty raw images,
// -3 raw images that inflate to nothing.
VD_EXPORT int32_t VDRotateLeft(uint8_t foot);
VD_EXPORT int32_t VDRotateRight(uint8_t foot);
// Centres the foot on the plate, vertically then (except a coupled record)
// horizontally: 1; -1 when the load fails; -2, -3 as VDRotateLeft.
VD_EXPORT int32_t VDCenter(int32_t key, uint8_t foot);
// Rewrites the current acquisition's record with its images: 1; -1 when there is none.
VD_EXPORT int32_t VDSaveModif();

// Kept for the hosts that bind them: they read nothing and do nothing (VDGetAxisCoeff 0).
VD_EXPORT int32_t VDGetAxisCoeff(int32_t, int32_t, int32_t);
VD_EXPORT void VDGetFeetLengthFromPlate(int32_t, int32_t, int32_t, int32_t);

// Foot results. Records are filled in the caller's memory or appended to the caller's
// lists; every value is a 4-byte single in the unit of the unit table.

// Surface and pressures of one image or half image.
struct TDoraResult {
  float Surface = 0;
  float PMax = 0;
  float PMoy = 0;
};
// One of the two parts (upper, lower) of a repartition.
struct TRepartResult {
  float Surface = 0;
  float LoadShare = 0;  // percent of the whole image's value sum
  float PartShare = 0;  // percent of the two parts together
};
// One side (medial or lateral) of a medial split.
struct TMedialResult {
  float Surface = 0;
  float PMax = 0;
  float PMoy = 0;
  float Load = 0;
};
// One image of a rectangular zone; the last 12 bytes stay zero.
struct TZoneResultRec {
  float Surface = 0;
  float PMax = 0;
  float PMoy = 0;
  uint8_t Unused[12] = {};
};
// One image of an extended zone; the unused words stay zero.
struct TZoneExtResultRec {
  float Surface = 0;  // rounded cm², no unit factor
  float PMax = 0;
  float PMoy = 0;
  uint32_t Unused1 = 0;
  float ContactTime = 0;  // ms the zone was loaded up to this image
  uint32_t Unused2 = 0;
};
// A point in sensors (column X, line Y).
struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
};
static_assert(sizeof(TDoraResult) == 12 && sizeof(TRepartResult) == 12 &&
              sizeof(TMedialResult) == 16 && sizeof(TZoneResultRec) == 24 &&
              sizeof(TZoneExtResultRec) == 24 && sizeof(TPoint) == 8);

// Of a two-feet record, for VDResult, VDResultDet, VDResultRepart, VDResultMedial and
// VDGetCgCoord: an image number above NbImages div 2 stands for the side's maximum
// image (side 1 left, another right); up to it, side 2 takes the right step's image.

// Surface and pressures of image `image`: kind 0 the stored results; of a record other
// than two-feet, 1 and 2 the left and right half of the image. 1; -1 load failed; -2
// no results (a walkway record among them); -5 bad image number. The record is zeroed
// first.
VD_EXPORT int32_t VDResult(int32_t id, uint16_t image, uint8_t kind, TDoraResult* result);
// Upper and lower parts (split at half the line count) of the whole width (foot 0) or
// the left (1) or right (2) half: 1; -1 load failed; -5 bad image number. Both records
// are zeroed first.
VD_EXPORT int32_t VDResultDet(int32_t id, uint16_t image, uint8_t foot, TRepartResult* upper,
                              TRepartResult* lower);
// As VDResultDet, split at round(line count x ratio).
VD_EXPORT int32_t VDResultRepart(int32_t id, uint16_t image, uint8_t foot, float ratio,
                                 TRepartResult* upper, TRepartResult* lower);
// One record per image of the foot's step (foot 1 the first half of the images, another
// the second half) and then one of its maximum image, over the rectangle of lines and
// columns (from 1) of the current acquisition, appended to list: 1.
VD_EXPORT int32_t VDResultZone(int32_t ignored, uint8_t foot, uint16_t firstLine,
                               uint16_t firstColumn, uint16_t lineCount, uint16_t columnCount,
                               std::vector<TZoneResultRec>* list);
// Medial (part 1) and lateral (part 2) split of lines firstLine.. (from 1) of the image:
// 1; -1 load failed; -5 bad image number.
VD_EXPORT int32_t VDResultMedial(int32_t id, uint16_t image, uint8_t foot, uint16_t firstLine,
                                 uint16_t lineCount, TMedialResult* part1, TMedialResult* part2);
// The records of extended zone `zone` (1 to 12) of the current acquisition's side
// (its Foot), cut by two oblique lines (slope and intercept in a5..a8; a1..a4 unused)
// and five line bounds, appended to list: 1; -3 a type without zones; -4 no such zone.
VD_EXPORT int32_t VDResultZoneExt(float a1, float a2, float a3, float a4, float a5, float a6,
                                  float a7, float a8, int32_t b1, int32_t b2, int32_t b3,
                                  int32_t b4, int32_t b5, int32_t zone,
                                  std::vector<TZoneExtResultRec>* list);
// Centre of pressure of the image in mm (inches in the imperial system) from the
// plate's centre: of a coupled record from its posture samples. 1; -1 load failed or a
// walkway acquisition; -2 no centre; -5 bad image number.
VD_EXPORT int32_t VDGetCgCoord(int32_t id, uint16_t image, uint8_t foot, float* x, float* y);
// Axis points of the current acquisition's reference image: kind 2 medial, 6 lateral
// fore and rear points of the left foot, 8 the meeting point of those two lines (into
// first), 12 the last loaded line, 13 the axis profile line, 14 the first loaded line
// (each across the plate from column 5 to column count - 5). 1 done (another kind
// writes nothing); 0 no results.
VD_EXPORT uint8_t VDGetAxisPoints(uint8_t kind, TPoint* first, TPoint* second);
// Extended-zone records of the part above splitLine (lines from 0) of the foot's
// maximum image into upper, of the rest into lower: 1; -1 (lists untouched) unless the
// current acquisition is two-feet dynamic on at most 48 columns.
VD_EXPORT int32_t VDCalcResults2Zones(uint8_t foot, int32_t splitLine,
                                      std::vector<TZoneExtResultRec>* upper,
                                      std::vector<TZoneExtResultRec>* lower);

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

// New acquisitions. The recordings run inside the call, which handles the host's
// messages meanwhile; the host ends a live preview or a wait with VDValidate (keep)
// or VDCancel (drop) and holds it with VDPause.

// Records and stores a new acquisition: type 0 static, 1 two-feet dynamic, 2 timed
// sequence, 3 single image, 4 coupled, any other as 3; weight in kg. *idOut on entry:
// 200 with type 2 stores the sequence's maximum image alone as a static acquisition;
// on return it holds 1 when a video was recorded, else 0. The new key; -3 a recording
// runs or the preview was cancelled; -6 the plate could not be restarted; -2 no
// drawing window; -1 the parameter dialog was not accepted, a coupled "TEST" run (not
// stored), a library without the dialog or thread the type needs, or nothing could
// be stored; -5 nothing recorded. The library is idle again on every return.
VD_EXPORT int32_t VDCreate(uint8_t type, float weight, uint16_t* idOut, bool noDialog,
                           bool videoAllowed);

// A coupled recording of the pressure plate (unless withoutPressurePlate) and the
// posture plate, durationMs long at frequency Hz, its posture record holding codeType,
// situation, typePatient, pointure and taille (cm): VDCreate's result for type 4;
// -1 in posture mode.
VD_EXPORT int32_t VDCreateCouplage(int32_t durationMs, int32_t frequency, const char* codeType,
                                   const char* situation, uint8_t typePatient, uint16_t pointure,
                                   uint16_t taille, float weight, bool withoutPressurePlate);

// Stabilometry on the posture plate alone (posture mode), stored as a posture record
// once the host validates: its key; -2 no drawing window; -3 a recording runs or the
// wait was cancelled; -5 nothing recorded or the situation is "TEST"; -1 outside
// posture mode.
VD_EXPORT int32_t VDCreateBrenx(int32_t durationMs, int32_t frequency, const char* codeType,
                                const char* situation, uint8_t typePatient, uint16_t pointure,
                                uint16_t taille);

// Presets the parameter dialog of type 1 or 5 (dynamic) or 2 (timed sequence, ten scans
// an image) with a duration in seconds and a frequency, video off; the boxes shown are
// left as they are. Other types: nothing.
VD_EXPORT void VDSetParamAcq(uint8_t type, int32_t durationSec, int32_t frequency);

// Ends the running preview or wait and keeps the recording.
VD_EXPORT void VDValidate();
// Ends the running recording and keeps nothing.
VD_EXPORT void VDCancel();
// Holds or releases the running preview or wait: the new pause state.
VD_EXPORT bool VDPause();

// One live reading of the pressure plate (the walkway is not read: the images held
// serve): the centre of pressure of image 0 in sensor columns and lines from 0, and
// the left and right halves' shares of its load in percent. 1, or -1 (outputs
// unchanged) when no image could be read. May be called from a thread of the host.
VD_EXPORT int32_t VDReadDoraCG(float* x, float* y, float* left, float* right);

// Reads the walkway plate's offset and electrode levels again (its defaults when it
// does not answer); 0.
VD_EXPORT int32_t VDReadTension();

// Multi-step acquisitions: a patient walks repeatedly over a small plate (model 7 while
// it scans, or a native plate other than the walkway), each pass leaving one foot step
// kept in the step store. The host starts the scan (VDStartAcqContinue), calls
// VDCreateStepDyn with firstStep true once and false afterwards, and stops the scan
// (VDStopAcqContinue) at the end. The library is not idle between the steps of a
// series, nor after a refused first dialog: the host's VDCancel ends a pending contact
// wait and the series (until then VDCreate gives -3 and VDExit refuses).

// Records one step over the dynamic dialog's duration and images per foot (the dialog
// is shown, without its video box, for a first step unless noDialog). The first step
// sets the series' gain (0.85 of its rescaling to 255); every step is scaled by it,
// turned upright and centred. *footOut takes its side (1 left, 2 right) and list one
// record per image of the step (surface, peak and mean pressure). The step store key;
// -1 the dialog was not accepted (the scan of model 7 is stopped) or the library has no
// dynamic dialog; -6 the plate cannot record steps; -9 the wait ended without a step.
// The gait, angle and distribution options and the positioner are put back on return,
// and the cells are drawn full from then on.
VD_EXPORT int32_t VDCreateStepDyn(bool firstStep, float weight, uint8_t* footOut,
                                  std::vector<TZoneResultRec>* list, bool noDialog);

// Operations on the stored step `key`: 0 delete it, 1 mark it right when it is left,
// 2 mark it left when it is right, 3 load it into the current acquisition, 4 merge it
// (left half) with the step *secondKey (right half) into a new two-feet dynamic record,
// 5 store it as a walkway record of its own (refused unless it holds its image count
// and one maximum image of the current acquisition's plate). 1, the new record's key
// (4 and 5), or -1: no such step, another operation, or no second step (which is told).
VD_EXPORT int32_t VDModifyStepDyn(uint8_t operation, int32_t key, const int32_t* secondKey);

// Reloads the current acquisition; foot 1 or 2 then keeps that half of the plate in every
// image, centred, with the weight that foot carries on the last image. 1.
VD_EXPORT int32_t VDRecupOneFoot(uint8_t foot);

// Mode 1: each step of the current two-feet dynamic acquisition loses the other half of
// the plate and is centred; another mode reloads the stored images. 1.
VD_EXPORT int32_t VDManageGlobalFoot(int32_t mode);

// Stores a new acquisition made of images firstLeft..lastLeft and firstRight..lastRight
// (from 0 within each foot's step; of a single series of images the left range) of the
// current acquisition, blank images filling the rest of the span; the current
// acquisition is unchanged. *imageCount and *durationMs (image count x image period)
// tell its size. The new key; -1 (nothing stored) when an index is negative or past
// its step, or the ranges keep no image.
VD_EXPORT int32_t VDCreateIntermediateSeq(int32_t firstLeft, int32_t lastLeft, int32_t firstRight,
                                          int32_t lastRight, int32_t* imageCount,
                                          int32_t* durationMs);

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

// The library's posture windows, shown modally; each posts 32541 to the host window
// when it closes. The two live windows read the connected plate into an acquisition of
// their own (the current one is not touched) and give 1 when closed with "&Quitter",
// else 0.

// "Electro-Stabilogramme": the two deviation curves, of pointCount points each.
VD_EXPORT int32_t VDElectroPosturo(int32_t pointCount);
// "Centres de gravité": the centre-of-pressure trace and its warning rectangle.
VD_EXPORT int32_t VDLive(int32_t ignored);
// The comparison of the timed sequences key1 (first column, title1) and key2: 1 once
// shown and closed; -1 without a window when either is no timed sequence or does not
// load. The current acquisition and the sensor threshold are left as they were.
VD_EXPORT int32_t VDPostComp(const char* title1, const char* title2, int32_t key1, int32_t key2);

// Sets the posture analysis window in whole seconds (truncated; a negative start is
// 0; the two swapped when the end comes first); returns the end.
VD_EXPORT int32_t VDCutPosturo(float start, float end);

// Keyed options: 1 to 28 the display options of VDConfig (its result), 38 language,
// 40 sensor threshold, 41 drawing percentage, 42 drawing offsets (high 16 bits X, low
// 16 bits Y); -1 for any other key.
VD_EXPORT int32_t VDSetConfiguration(uint16_t key, int32_t value);
// 39 gives 720, 40 the sensor threshold, 45 and 46 the connected native plate's version
// numbers; -1 for any other key or when the plate cannot tell.
VD_EXPORT int32_t VDGetConfiguration(uint16_t key);
VD_EXPORT int32_t VDSetFilter(int32_t ignored, uint8_t threshold);
VD_EXPORT int32_t VDGetPlateAcq();
VD_EXPORT int32_t VDGetPlateMeasure();

// The measuring tools window (none for a host without a widget application, where
// these calls do nothing). Points are in the coordinates of VDInitDraw's rectangle, of
// which the low 16 bits count (unsigned). The window posts 32530 to VDInit's host
// window when a measurement is placed, cancelled or removed, 32541 when it closes.

// Binds the tools to the host's paint box and takes VDInitDraw's rectangle; the value
// has no effect.
VD_EXPORT void VDMesureInit(VDWindow window, uint32_t value);
// Shows the window at (20, 255) of the screen once bound; reset not 0 first cancels the
// tool in progress, removes every measurement and posts 32530.
VD_EXPORT void VDMesureShow(uint8_t reset);
// Hides the window; a measurement in progress is abandoned.
VD_EXPORT void VDMesureHide();
// Cancels the tool in progress and removes every measurement.
VD_EXPORT void VDMesureClear();
// A click: the points the active tool still needs; 0 when this one completed the
// measurement, and 0 with nothing placed without a bound window, an active tool, a
// rectangle or a loaded plate grid.
VD_EXPORT int32_t VDMesureSet(int32_t x, int32_t y);
// A mouse move: the cursor's position, the live result and the rubber band.
VD_EXPORT void VDMesureMove(int32_t x, int32_t y);

// Drawing exports and display options. Image numbers count from 1. For a two-feet
// dynamic acquisition of n images, numbers 1..n/2 are the given foot's images (foot 2
// the second half) and a number above n/2 its maximum image. Results: 1 drawn (or
// nothing to draw for the type), -1 the acquisition or step did not load, -2 no drawing
// window, -5 image number out of range; others are told at each export.

// The window (a platform::PaintBox*, or a QPainter* for VDDrawMultiSave's bitmap) and
// rectangle of the following drawings; also the measuring tools' rectangle outside
// posture mode. Ignored while the application closes.
VD_EXPORT void VDInitDraw(VDWindow window, uint16_t top, uint16_t left, uint16_t bottom,
                          uint16_t right);

// One image in display mode 0..7 (foot 0 both, 1 left, 2 right), with the measuring
// items; single-image and posture acquisitions draw nothing.
VD_EXPORT int32_t VDDraw(int32_t id, uint16_t imageNo, uint8_t foot, uint8_t mode);

// The images first..last as a grid over the rectangle: 1; -1, -2, -3 a static
// acquisition, -4 the window offers no picture, -5 unless 1 <= first < last <= images.
VD_EXPORT int32_t VDDrawMulti(int32_t id, uint16_t first, uint16_t last);

// The mosaic into a width x height bitmap in print colours, saved as a BMP file under
// fileName (whatever its extension) or, without one, put on the clipboard. The drawing
// window and rectangle are those of before the call. Always 1.
VD_EXPORT int32_t VDDrawMultiSave(int32_t id, uint16_t first, uint16_t last, uint16_t height,
                                  uint16_t width, const char* fileName);

// The maximum image of a recorded step: output 1 the preset view, 2 the file
// "_system.bmp" of the working folder, other values the normal view with overlays
// after its results. 1; -1 the step is not stored; -2; -3 the drawing failed (the
// user is told); -4 the held acquisition is not two-feet dynamic.
VD_EXPORT int32_t VDDrawStepDyn(uint8_t output, int32_t stepNo);

// The stabilogram up to imageNo (low 16 bits) with pan, zoom and centre base; output 1
// a file, 3 a file at print scale, 2 the clipboard, others the window. Posture mode
// draws it now; otherwise the next VDDraw of the coupled acquisition shows it, and
// writes "_system.bmp" or the clipboard while the output asks so. 1, -1, -2, -5.
VD_EXPORT int32_t VDDrawCG(int32_t id, int32_t imageNo, uint16_t offsetX, uint16_t offsetY,
                           float zoom, uint8_t centreBase, uint8_t output);

// The stabilograms of the loaded posture channels over each other, from the caller's
// four-entry arrays (image numbers, trace colours below 1 for a channel not drawn,
// centre-of-gravity colours, Norme keys below 1 for none), copied: with the feet switch on
// they are drawn at the next coupled drawing. 1, or -2.
VD_EXPORT int32_t VDDrawMultiCG(const uint16_t* images, const int32_t* colours,
                                const int32_t* cgColours, const int32_t* norms, int32_t id,
                                uint16_t offsetX, uint16_t offsetY, float zoom,
                                uint8_t centreBase, uint8_t output);

// Stabilogram switches from the bits of flags (0 ellipse, 1 grid, 3 reference axes,
// 4 slope, 5 feet, 6 reference points, 7 norm box) and the height line; in posture mode
// the foot pictures from the two files (a missing file drops its picture; a null
// leftPicture keeps both).
VD_EXPORT void VDSetOutilsDraw(int32_t flags, float lineHeight, const char* leftPicture,
                               const char* rightPicture);

// One image into a BMP file (extension ".bmp", any case) or a JPEG file (any other) of
// the rectangle's size, in print colours (grey levels with display option 28), at print
// scale when printScale is set. 1 written, or nothing to draw for the type; 0 when the
// acquisition does not load, the number is refused or the file could not be written
// (an earlier file of that name is then left whole).
VD_EXPORT int32_t VDSaveToFile(int32_t id, int32_t imageNo, uint8_t foot, uint8_t mode,
                               int32_t left, int32_t top, int32_t right, int32_t bottom,
                               const char* fileName, uint8_t printScale);

// As VDSaveToFile, onto the clipboard: 1, or 0 when nothing was put there.
VD_EXPORT int32_t VDCopyToClipBoard(int32_t id, int32_t imageNo, uint8_t foot, uint8_t mode,
                                    int32_t left, int32_t top, int32_t right, int32_t bottom);

// Display option key 1..29 := the low byte of value (any non-zero byte is on); keys 1, 2
// and 25 set the shared interpolation factor to 2, 4 or 8, or clear it. 1, or -1 for
// another key (nothing changed).
VD_EXPORT int32_t VDConfig(uint16_t key, int32_t value);

// Keep and put back the cell, icon, trace, iso, caption and overlay options (one copy;
// zeros before the first save).
VD_EXPORT void VDSaveConfig();
VD_EXPORT void VDRestoreConfig();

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

// Walkway passes.

// One record of a walkway result list: surface, peak pressure, mean pressure, value
// sum, contact time, force (which of them a request gives is told with VDResultDR).
struct TDrResultRec {
  float F0 = 0, F1 = 0, F2 = 0, F3 = 0, F4 = 0, F5 = 0;
};
static_assert(sizeof(TDrResultRec) == 24);
// A walkway result list holds records, or the 4-byte values of the summary requests.
using TDrResultList = std::vector<std::variant<TDrResultRec, int32_t>>;

// Records one walkway pass into the step store (askParams: show the dynamic parameter
// dialog unless noDialog). The step-store key; 0 dialog cancelled; -1 the plate refused
// its configuration; -3 the pass ended without all its images; -5 reading failed.
// left and right get the whole-walk series of steps 0 and 1.
VD_EXPORT int32_t VDCreateWalkDR(uint8_t askParams, float weight, TDrResultList* left,
                                 TDrResultList* right, uint8_t noDialog);

// Draws the maximum image of step-store pass id (toFile 1: into "_system.bmp" in print
// colours). 1; -1 the pass did not load; -2 no drawing window; -3 the drawing failed.
VD_EXPORT int32_t VDDrawWalkDR(int32_t id, int32_t reserved, uint8_t mode, uint8_t toFile);

// Draws the foot print of step `step` of walkway record id, image imgNo (1-based,
// NbImages + 1 the maximum image); mode 1 cells, 2 iso, 3 plain iso, 5 and 6 contact
// maps, 7 the two sides of the step; output 1 "_system.bmp", 2 the clipboard, 3 a dated
// picture "yymmdd_hhmm_PatId_MesId_L.bmp" (or _R) at print scale, else the window.
// 1 (also for modes that draw nothing); -1 the drawing failed; -2 no drawing window;
// -3 the record did not load; -4 not a walkway record; -5 invalid image number.
VD_EXPORT int32_t VDDrawDRFoot(int32_t id, uint16_t imgNo, int32_t step, uint8_t mode,
                               uint8_t output);

// Draws the walking-phase chart of walkway record id into the window's rectangle, or
// (toFile 1) into "_bGraph.bmp" in the home folder. 1; -1 no walkway object, a toFile
// other than 0 and 1, a failed load or a failed drawing; -2 no window; -3 not a walkway.
VD_EXPORT int32_t VDDisplayDRPhases(VDWindow window, int32_t left, int32_t top, int32_t right,
                                    int32_t bottom, int32_t id, uint8_t toFile);

// The side that touched first (1 left, 2 right) and the number of steps: 1, or -1.
VD_EXPORT int32_t VDGetSummaryDRCalculation(int32_t id, uint8_t* firstFoot, int32_t* steps);

// Appends walkway results of record id to list: index 1..NbImages one record of that
// image (NbImages the maximum image); -1 one record per image of the step; -2 and -9
// the differences of the step's two sides (-9 with the sensors on its centre line
// shared); -5 their ratios and a last record of the sums / (records - 1); -3 the 18
// summary values (eight pairs left, right, then the foot angles x 100 of the first
// left and right steps); -4 speed and cadence x 100; any other index one record per
// image of the step with its partner step. 1; -1 fewer than 2 steps, a failed load or
// a step that cannot be split; -2 a step past the last one.
VD_EXPORT int32_t VDResultDR(int32_t id, int32_t index, int32_t step, TDrResultList* list);

// Centre of pressure of step `step` in image imgNo (from 0) of the current walkway, in
// millimetres times the length factor from the plate's centre. 1; -1 no walkway or an
// image out of range; -2 a step out of range; -3 no pressure of that step there.
VD_EXPORT int32_t VDGetCgCoordDR(int32_t reserved, uint16_t imgNo, int32_t step, float* x,
                                 float* y);

// Stores steps step1 and step2 of walkway record id as a two-feet dynamic record of
// 64 x 64 sensors, the left step first: its key; -1 the record did not load; -2 a step
// that is not one of the record's.
VD_EXPORT int32_t VDConvertTenD(int32_t id, int32_t step1, int32_t step2);

// Text file exports of the current acquisition (loaded first with VDLoadData). Files
// are Windows-1252 with CR LF line ends, written whole to a scratch name and then put in
// the target's place: a file that cannot be written gives -3 and leaves an earlier one
// whole. -1 when nothing is loaded. "link" is the home folder's link folder, never created.

// The APD file of foot (low byte: 1 left, 2 right, other both), with the patient fields
// of its companion (the name less its last seven characters, then ".ini"): 1; -2 unless
// static or two-feet dynamic.
VD_EXPORT int32_t VDExportAsAPD(const char* fileName, int32_t foot);

// link/leftfoot.nc and link/rightfoot.nc, the points of the two maximum images magnified
// four times: 1; -2 unless two-feet dynamic.
VD_EXPORT int32_t VDExportAsIsoNC();

// The images of foot as a matrix, raw bytes for format 2 and text otherwise (low bytes
// used); a walkway's 64 x 64 cut-out also goes to link/patient.ini [Position]: 1; -2 for
// a single image, a posture recording or an unknown type.
VD_EXPORT int32_t VDExportMatrix(const char* fileName, int32_t foot, int32_t format);

// The standard matrix files (".txt", or ".dat" for format 2) and pictures of the type in
// the link folder: 1 whatever they gave; -2 as VDExportMatrix.
VD_EXPORT int32_t VDExportMatrixDyn(int32_t format);
