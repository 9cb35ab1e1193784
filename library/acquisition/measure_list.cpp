/*
 * Holds the one measurement list and the tools rectangle, whose width and height follow its edges.
 */
#include "acquisition/measure_list.h"

namespace vardbox {

TMesures Mesures;
TToolsView ToolsView;

void SetToolsRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  ToolsView.ViewRect = {left, top, right, bottom};
  ToolsView.ViewWidth = right - left;
  ToolsView.ViewHeight = bottom - top;
}

}  // namespace vardbox
