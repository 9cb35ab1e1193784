// What VDInit, VDExit and VDTranslate create, open and release that other parts of
// the library own: the plates, the reading threads, the library's forms and the unit
// table. Each hook starts as "that object does not exist yet"; the part that builds
// the object installs its hook when the library is loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vardbox {

struct LibrarySeams {
  // Rebuilds the unit table from PressureUnit and MeasureSystem.
  std::function<void()> RebuildUnitTable;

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
