// What VDInit, VDExit and VDTranslate create, open and release that other parts of
// the library own: the plates, the reading threads, the library's forms, the unit
// table and the acquisition object's streams. Each hook starts as "that object does
// not exist yet"; the part that builds the object installs its hook when the library
// is loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vardbox {

struct LibrarySeams {
  // Opens ConnectedPlate by model name through the Plates table: 1 when open.
  std::function<int32_t(const std::string& modelName)> OpenConnectedPlate;
  // Plate type code of ConnectedPlate (it picks the sensor threshold and the ageing rule).
  std::function<int32_t()> ConnectedPlateModel;

  // PosturePlate: marked as wanted, given the port and the speed, opened afresh when
  // still wanted after one yield; returns its open result (1, 2, other = failure).
  std::function<int32_t(uint8_t port, int32_t speed)> OpenPosturePlate;
  // Configures the posture link with the real-time display switch.
  std::function<void(bool realTime)> ConfigurePostureLink;

  // Rebuilds the unit table from PressureUnit and MeasureSystem.
  std::function<void()> RebuildUnitTable;

  // CurrentAcqui after the flags are stored: its axis line height, its foot pictures
  // in posture mode and, unless the alias has no posture records, its channel streams.
  std::function<void(bool channelStreams)> PrepareCurrentAcqui;
  // Frees the foot pictures that PrepareCurrentAcqui made.
  std::function<void()> ReleaseCurrentAcqui;

  // PostureThread in posture mode, CouplingThread otherwise; created suspended.
  std::function<void()> CreateReadingThread;
  std::function<void()> FreeReadingThread;

  // TfmParamDyn and TfmParamPos, as HasParamDyn and HasParamPos ask.
  std::function<void()> CreateParamDialogs;
  // TfmMsgBox, TfmToolMes (not in posture mode) and TfmProgress.
  std::function<void()> CreateLibraryForms;
  // Releases every form of the two hooks above that exists.
  std::function<void()> ReleaseLibraryForms;
  // TfmParamDyn translates its texts again, when it exists.
  std::function<void()> RetranslateParamDyn;
};

// The one set of hooks; tests may replace members and restore a saved copy.
LibrarySeams& Seams();

}  // namespace vardbox
