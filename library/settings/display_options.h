// The display options of every picture: one byte each, any non-zero byte is on.
// The host switches them through VDConfig; the drawing engine, the cell views and
// the overlay layer read them as they stand at each drawing.
#pragma once

#include <cstdint>

namespace vardbox {

struct TDisplayOptions {
  uint8_t OptInterpolation = 0;  // factor of the cell views: 0 (none), 2, 4 or 8
  uint8_t OptSquareCells = 0;    // rectangles rather than ellipses
  uint8_t OptFullCells = 0;      // cells fill their pitch rather than sized by level
  uint8_t OptCentreIcon = 1;
  uint8_t OptLeftCentreIcon = 1;
  uint8_t OptRightCentreIcon = 1;
  uint8_t OptMaxIcon = 1;
  uint8_t OptCopTrace = 1;  // gait line; also the pressure-plate trace of the stabilogram
  uint8_t OptLeftCopTrace = 1;
  uint8_t OptRightCopTrace = 1;
  uint8_t OptMaxTrace = 1;
  uint8_t OptIsoDigits = 0;
  uint8_t OptIsoContours = 0;
  uint8_t OptImageNumber = 0;  // caption with the image number and time
  uint8_t OptOverlays = 1;
  uint8_t OptAxes = 1;
  uint8_t OptGlobalImage = 0;  // the foot's maximum image behind the current one
  uint8_t OptCellGrid = 0;
  uint8_t OptToolItems = 1;
  uint8_t OptJoinPoints = 1;
  uint8_t OptGaitLine = 0;     // last-loaded-line marks
  uint8_t OptMaxLine = 0;      // angle guides
  uint8_t OptDistribution = 0;
  uint8_t OptStatoGlobal = 1;  // stabilogram: the posture plate's overall centre
  uint8_t OptPhases = 0;       // step timing bracket
  uint8_t OptGreyFile = 0;     // VDSaveToFile in the grey scale
  uint8_t OptStatoCG = 0;      // stabilogram: filtered centre of gravity
  // Without a key; only the engine forces them.
  uint8_t OptIsoDiscs = 1;
  uint8_t OptStepTicks = 1;
  uint8_t OptImageCount = 1;
};

// The one set of the library, at its defaults when the library is loaded.
extern TDisplayOptions DisplayOptions;

}  // namespace vardbox
