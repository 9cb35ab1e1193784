/*
 * Picks the surface a drawing lands on and the acquisition that feeds it. The choice of surface
 * hangs on flags in the shared Drawing state, which TWindowPainter reads once at construction, so
 * they must be set before it is built. Loads report failure as a negative code.
 */
#include "exports/drawing_export_support.h"

#include <cstdint>

#include "settings/data_module.h"
#include "settings/library_state.h"
#include "acquisition/posture_channels.h"
#include "acquisition/current_acquisition.h"
#include "drawing/draw_surface.h"
#include "settings/drawing_state.h"
#include "platform/paint_box.h"

namespace vardbox {

namespace {
constexpr char kStabilogramFile[] = "_system.bmp";  // in the working folder, for the host's reports
}  // namespace

bool NoDrawWindow() {
  // A null window is not negative and passes; TWindowPainter tests for null itself.
  return reinterpret_cast<intptr_t>(DrawWindow) < 0;
}

TWindowPainter::TWindowPainter(VDWindow window) {
  if (Drawing.TargetIsDC || Drawing.DrawIntoDC) {
    auto* painter = static_cast<QPainter*>(window);
    if (window != nullptr && reinterpret_cast<intptr_t>(window) >= 0 && painter->isActive()) {
      dc_ = painter;
    }
    // box_ stays null here, so the destructor neither ends nor repaints the host's painter.
    return;
  }
  box_ = PaintBoxOf(window);
  if (box_ == nullptr) return;
  box_->ensureSize();
  if (box_->image().isNull()) return;
  own_.emplace(&box_->image());
  if (own_->isActive()) dc_ = &*own_;
}

TWindowPainter::~TWindowPainter() {
  // The painter must end before update(), so that the box repaints from a finished picture.
  own_.reset();
  if (box_ != nullptr && dc_ != nullptr) box_->update();
}

int32_t LoadAcquisition(TAcqui& acqui, int32_t id) {
  if (!DataModule) return -1;
  TModeThreadTiming thread;
  return acqui.LoadFromDB(id, DataModule->Database, DataModule->TAcq, DataModule->TPla, DataModule->TPosturo,
                          thread.Timing);
}

int32_t EnsureStabilogramAcqui(int32_t id) {
  if (!PostureMode) return EnsureCurrentAcqui(id);
  TAcqui& acqui = *CurrentAcqui;
  if (acqui.Loaded && acqui.IdAcq == id) return acqui.NbImages;
  return LoadChannel(acqui, id, kChannelToSamples);
}

void SetStabilogramOutput(uint8_t output) {
  Drawing.DrawToFile = output == 1 || output == 3;
  Drawing.DrawPrintScale = output == 3;
  Drawing.DrawToClipboard = output == 2;
  if (Drawing.DrawToFile) Drawing.DrawFileName = kStabilogramFile;
}

}  // namespace vardbox
