// The engine's own save area of the display options, and the fixed choices of options
// that the preset view (display mode 0) and the mosaic draw with. It is separate from
// the host's VDSaveConfig slot, so a preset drawing never disturbs what the host saved.
#pragma once

#include <cstdint>

#include "acquisition/acquisition_type.h"
#include "settings/display_options.h"

namespace vardbox {

// The options that a preset drawing changes and gives back.
struct TPresetSaveArea {
  uint8_t OptInterpolation = 0, OptSquareCells = 0, OptFullCells = 0, OptCentreIcon = 0;
  uint8_t OptLeftCentreIcon = 0, OptRightCentreIcon = 0, OptMaxIcon = 0, OptCopTrace = 0;
  uint8_t OptLeftCopTrace = 0, OptRightCopTrace = 0, OptMaxTrace = 0, OptIsoDigits = 0;
  uint8_t OptIsoContours = 0, OptImageNumber = 0, OptOverlays = 0, OptStepTicks = 0;
  uint8_t OptToolItems = 0, OptImageCount = 0, OptAxes = 0, OptGaitLine = 0;
  uint8_t OptMaxLine = 0, OptDistribution = 0;

  void Save(const TDisplayOptions& options);
  void Restore(TDisplayOptions& options) const;
};

// The one save area of the library, shared by mode 0 and the mosaic.
TPresetSaveArea& PresetSaveArea();

// Mode 0: the normal view with square full cells and the both-feet centre icon; a
// static acquisition (type 0) shows the three centre icons and no trace, a coupled one
// (type 4) the two foot traces and no pressure-plate trace, the others the trace.
void SetPresetViewOptions(TDisplayOptions& options, TAcqType typeAcq);
// The mosaic's cells: numbered, with axes and the trace, without icons or tool items.
void SetMosaicOptions(TDisplayOptions& options);

}  // namespace vardbox
