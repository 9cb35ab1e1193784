// The measurements of the measuring tools and the picture rectangle they are placed
// in: the library keeps one of each, for every drawing to show the items over its image.
#pragma once

#include <cstdint>

#include "acquisition/measure_items.h"
#include "numeric/rect.h"

namespace vardbox {

// The library's one item list. It lives as long as the library; the measuring tools
// window, once built, fills and clears it.
extern TMesures Mesures;

// Where the tools' picture lies in the host window, in pixels: the rectangle of the
// last VDInitDraw (outside posture mode) or VDMesureInit.
struct TToolsView {
  TRect ViewRect;
  int32_t ViewWidth = 0;
  int32_t ViewHeight = 0;
};
extern TToolsView ToolsView;

// Sets the tools' rectangle, its width and its height.
void SetToolsRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

}  // namespace vardbox
