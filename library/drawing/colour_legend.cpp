#include "drawing/colour_legend.h"

#include <QPainter>
#include <cmath>

#include "drawing/contact_ramps.h"
#include "platform/canvas.h"

namespace vardbox {

std::vector<uint32_t> LegendSteps(const TPalette& palette, uint8_t scaleKind) {
  if (scaleKind == kScaleDurationPressure || scaleKind == kScaleContactDuration) {
    const TContactRamp& ramp = ContactRamp(scaleKind == kScaleContactDuration ? 1 : 2);
    return {ramp.begin(), ramp.end()};
  }
  return {palette.Entries.begin() + 1, palette.Entries.begin() + 1 + kLevelCount};
}

void DrawColorSample(QPainter& dc, const TPalette& palette, int32_t left, int32_t top,
                     int32_t right, int32_t bottom, bool transparent, uint8_t scaleKind) {
  const std::vector<uint32_t> steps = LegendSteps(palette, scaleKind);
  const int count = static_cast<int>(steps.size());
  // Sizes wrap as 16-bit values: a reversed rectangle gives a very long strip.
  const int w = static_cast<uint16_t>(right - left);
  const int h = static_cast<uint16_t>(bottom - top);
  const bool horizontal = w > h;
  const double step = double(horizontal ? w : h) / count;
  {
    platform::Canvas canvas(dc);
    for (int k = 0; k < count; ++k) {
      // A rectangle outlined and filled in one colour is its fill: filled alone, the
      // same pixels cost a third (the scale is redrawn at every animation step).
      const QColor colour = platform::colorFromRef(steps[k]);
      const int from = static_cast<int>(std::nearbyint(k * step));
      const int to = static_cast<int>(std::nearbyint((k + 1) * step));
      if (horizontal) {
        canvas.fillRect(left + from, top, left + to, top + h, colour);
      } else {
        canvas.fillRect(left, top + from, left + w, top + to, colour);
      }
    }
  }
  dc.setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
  dc.setBackground(transparent ? QColor(Qt::white)
                               : platform::colorFromRef(palette.Color(kEntryBackground)));
}

}  // namespace vardbox
