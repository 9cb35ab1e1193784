// The mosaic: images first..last of the acquisition side by side, each in the normal
// view with a light frame, under a fixed choice of options.
#include <algorithm>
#include <cmath>

#include "drawing/palette.h"
#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "drawing/draw_surface.h"
#include "drawing/mosaic_layout.h"
#include "drawing/preset_options.h"
#include "drawing/stabilogram_geometry.h"
#include "platform/canvas.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

constexpr uint8_t kCellMode = 1;       // normal view
constexpr uint8_t kCellAxisStyle = 3;  // light grey frame around each picture
// Posture samples per image of a coupled recording, per unit of its frequency.
constexpr double kSamplesPerImage = 0.2;

// The mosaic's options and drawing rectangle for its time only.
class TMosaicScope {
 public:
  TMosaicScope() : rect_(Drawing.DrawRect) {
    PresetSaveArea().Save(DisplayOptions);
    SetMosaicOptions(DisplayOptions);
  }
  ~TMosaicScope() {
    Drawing.DrawRect = rect_;
    PresetSaveArea().Restore(DisplayOptions);
  }
  TMosaicScope(const TMosaicScope&) = delete;
  TMosaicScope& operator=(const TMosaicScope&) = delete;

 private:
  TRect rect_;
};

}  // namespace

void TAcqui::DrawMosaic(void* target, uint16_t first, uint16_t last, const TRect& area,
                        const TMesures* tools) {
  try {
    if (last < first) return;
    // A copy: the caller may hand over the drawing rectangle, which each cell moves.
    const TRect rect = area;
    TMosaicScope scope;
    FillTarget(target, rect, platform::colorFromRef(Palette.Color(kEntryBackground)));
    const TMosaicGrid grid = MosaicGrid(TypeAcq, first, last);
    Foot = first < NbImages / 2 ? 1 : 2;
    for (int32_t k = 0; k <= last - first; ++k) {
      const auto image = static_cast<uint16_t>(first + k);
      const TRect cell = MosaicCell(rect, grid, k);
      if (TypeAcq == TAcqType::Coupled) {
        ViewOffsetX = ViewOffsetY = 0;
        ViewZoom = 1.0f;
        const double perImage = Frequence * kSamplesPerImage;
        PostureImage = static_cast<int16_t>(
            perImage != 1.0 ? std::max(0, Nearest(image * perImage) - 1) : image);
        DisplayOptions.OptCopTrace = 0;
        DisplayOptions.OptLeftCopTrace = DisplayOptions.OptRightCopTrace = 1;
      }
      Drawing.DrawRect = cell;
      Draw(target, image, kCellMode, kCellAxisStyle, cell, tools);
    }
  } catch (...) {
  }
}

}  // namespace vardbox
