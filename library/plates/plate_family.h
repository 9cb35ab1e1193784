// What the rest of the library asks of a plate model: its family (which driver reads
// it) and the few things that set a model apart. No code outside plates/ compares
// model numbers; it asks these.
#pragma once

#include <cstdint>

#include "plates/plate_model.h"

namespace vardbox {

enum class TPlateFamily {
  None,              // no driver: the model is not opened here
  Multiplexer,       // the multiplexer driver library, measuring continuously (Veska)
  InterfaceLibrary,  // the interface driver library, images averaged on request (Dune)
  NativeUsb,         // read over USB by the library itself, one image per trigger
  Walkway,           // the native USB walkway, read in blocks (Drovan)
};

// The one map from a model to its family.
TPlateFamily FamilyOf(TPlateModel model);

// --- The family questions ---

bool IsWalkway(TPlateModel model);
// A single native USB plate (not the walkway). It streams frames at its own rate and is
// read back to back, one scan a frame; the others are paced by the high-resolution wait.
bool IsNativeUsb(TPlateModel model);
// Reached over USB by the library itself: the native plates and the walkway.
bool ReadsOverUsb(TPlateModel model);
// Measures continuously once started (the multiplexer).
bool CanScanContinuously(TPlateModel model);
// Read through the interface driver library.
bool IsInterfaceLibrary(TPlateModel model);

// --- What sets single models apart ---

// Keeps a table of ghost sensors ([VESKA] of Vardbox.ini).
bool HasGhostTable(TPlateModel model);
// Sensors that lose sensitivity with age, compensated when [Old] flag1 is set.
bool HasAgeingCompensation(TPlateModel model);
// Its footprints are centred after every recording, whatever the host's options.
bool CentresAlways(TPlateModel model);
// Gives foot results the way the walkway does (the walkway models of both generations).
bool HasWalkwayFootResults(TPlateModel model);
// Its timed sequences come mirrored: the feet are told apart the other way round.
bool HasFlippedSequences(TPlateModel model);

// The threshold VDInit takes for a model: UsbFilter for the multiplexer, zpdFilter for
// the plates read over USB, Filter for the others.
uint8_t ThresholdForModel(TPlateModel model);
// The [PLATE] threshold setting a loaded acquisition of a model reads, wider than at
// start (codes 9 to 14 read zpdFilter); a new threshold is kept there so that a reload
// keeps it.
uint8_t& LoadedThresholdSetting(TPlateModel model);
uint8_t ThresholdForLoadedModel(TPlateModel model);

}  // namespace vardbox
