// The grid of a mosaic: how many columns and rows the images first..last take and
// where each cell lies. Pure numbers, no drawing.
#pragma once

#include <cstdint>

#include "settings/drawing_state.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {


struct TMosaicGrid {
  int32_t columns = 1;
  int32_t rows = 1;
};

// Square grid of the smallest side that holds the images; a walkway takes
// ceil(sqrt(3 (last - first) + 1)) rows and a third as many columns (at least one).
TMosaicGrid MosaicGrid(TAcqType typeAcq, int32_t first, int32_t last);

// Cell `index` (0 the first image), row after row, over `area`: it starts at the
// rounded multiple of the cell size and is one cell size (rounded) wide and high.
TRect MosaicCell(const TRect& area, const TMosaicGrid& grid, int32_t index);

}  // namespace vardbox
