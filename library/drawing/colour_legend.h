// The colour legend: the strip of colour steps shown beside an image, without text.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/palette.h"

class QPainter;

namespace vardbox {

// Scale kinds (the display mode of the image beside the legend) with a seven-step ramp.
constexpr uint8_t kScaleDurationPressure = 5;  // the red ramp of duration x pressure
constexpr uint8_t kScaleContactDuration = 6;   // the blue ramp of contact duration

// The colours of the steps, lowest first: a seven-step ramp or the 100 levels.
std::vector<uint32_t> LegendSteps(const TPalette& palette, uint8_t scaleKind);

// Draws the steps in (left, top)-(right, bottom): along the longer side, the lowest at
// the left or the top. The painter's pen, brush and font are left as they were; its
// background is left transparent and white, or opaque in the background entry.
void DrawColorSample(QPainter& dc, const TPalette& palette, int32_t left, int32_t top,
                     int32_t right, int32_t bottom, bool transparent, uint8_t scaleKind);

}  // namespace vardbox
