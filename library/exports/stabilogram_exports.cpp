// The stabilogram exports: the path of the centre of pressure of one recording, or of
// the loaded posture channels over each other, into the window, a file or the clipboard.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "exports/drawing_export_support.h"
#include "exports/run_export.h"
#include "settings/library_lock.h"
#include "settings/library_state.h"
#include "settings/current_measure.h"
#include "acquisition/acquisition.h"
#include "settings/drawing_state.h"
#include "acquisition/posture_input_from_acquisition.h"
#include "results/result_posturo.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// Reference offset, pan, zoom and centre base of the next stabilogram.
void SetStabilogramView(TAcqui& acqui, uint16_t offsetX, uint16_t offsetY, float zoom,
                        uint8_t centreBase) {
  const TPostureInput input = PostureHeaderFrom(acqui);
  TResultPosturo results(input);
  results.SetCentreBase(centreBase);
  acqui.RefOffsetY = results.BaseOffset;
  acqui.ViewOffsetX = offsetX;
  acqui.ViewOffsetY = offsetY;
  acqui.ViewZoom = zoom;
  acqui.CentreBase = centreBase;
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDDrawCG(int32_t id, int32_t imageNo, uint16_t offsetX, uint16_t offsetY,
                           float zoom, uint8_t centreBase, uint8_t output) {
  const LibraryLock lock;
  return RunExport(kLoadFailure, [&]() -> int32_t {
    if (NoDrawWindow()) return kNoDrawWindow;
    TAcqui& acqui = *CurrentAcqui;
    if (EnsureStabilogramAcqui(id) < 0) {
      acqui.ClearDrawArea(DrawWindow, Drawing.DrawRect);
      return kLoadFailure;
    }
    int32_t n = imageNo & 0xFFFF;
    if (!acqui.CheckImageNumber(n, "VDDrawCG")) return kBadImageNumber;
    SetStabilogramView(acqui, offsetX, offsetY, zoom, centreBase);
    SetStabilogramOutput(output);
    // Outside posture mode the next VDDraw of the coupled acquisition draws it in its view.
    if (PostureMode) {
      const std::size_t frameBytes = std::size_t{8} * std::max<uint8_t>(PairsPerFrame, 1);
      acqui.NbImages = static_cast<uint16_t>(acqui.Samples.size() / frameBytes);
      acqui.ClearDrawArea(DrawWindow, Drawing.DrawRect);
      TWindowPainter window(DrawWindow);
      if (QPainter* dc = window.dc()) {
        // The stabilogram is drawn from its picture's corner: the rectangle's.
        dc->save();
        dc->translate(Drawing.DrawRect.Left, Drawing.DrawRect.Top);
        acqui.DrawStabilogram(dc, static_cast<int16_t>(n - 1), Drawing.DrawRect,
                              CurrentMeasureSettings());
        dc->restore();
      }
    }
    acqui.PostureImage = static_cast<int16_t>(n - 1);
    return kDrawn;
  });
}

VD_EXPORT int32_t VDDrawMultiCG(const uint16_t* images, const int32_t* colours,
                                const int32_t* cgColours, const int32_t* norms, int32_t id,
                                uint16_t offsetX, uint16_t offsetY, float zoom, uint8_t centreBase,
                                uint8_t output) {
  const LibraryLock lock;
  return RunExport(kLoadFailure, [&]() -> int32_t {
    if (NoDrawWindow()) return kNoDrawWindow;
    SetStabilogramOutput(output);
    TAcqui& acqui = *CurrentAcqui;
    EnsureStabilogramAcqui(id);  // drawn with what is loaded, whatever the outcome
    SetStabilogramView(acqui, offsetX, offsetY, zoom, centreBase);
    acqui.MultiImages = FourOf(images);
    acqui.MultiColours = FourOf(colours);
    acqui.MultiCgColours = FourOf(cgColours);
    acqui.MultiNorms = FourOf(norms);
    // With the feet on, the next coupled image carries the stabilograms.
    if (!acqui.ShowFeet || PostureMode) {
      acqui.DrawMultiCG(DrawWindow, true, Drawing.DrawRect);
    } else {
      acqui.MultiCGPending = true;
    }
    return kDrawn;
  });
}
