// The measuring tools window from the host: bind it to the host's paint box, show and
// hide it, hand it the clicks and moves over the picture, clear its measurements. A host
// without a widget application has no window, and these calls do nothing.
#include "acquisition/measure_list.h"
#include "drawing/draw_surface.h"
#include "exports/run_export.h"
#include "forms/posture_window_links.h"
#include "forms/tool_mes_window.h"
#include "settings/drawing_state.h"
#include "settings/library_lock.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// Where VDMesureShow places the window on the screen.
constexpr int kShowLeft = 20;
constexpr int kShowTop = 255;

// Coordinates cross as their low 16 bits, unsigned.
int32_t Low16(int32_t v) {
  return static_cast<uint16_t>(v);
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT void VDMesureInit(VDWindow window, uint32_t) {
  const LibraryLock lock;
  RunExport([&] {
    TfmToolMes* form = ToolMesForm();
    if (form == nullptr) return;
    form->SetOwnerWindow(PaintBoxOf(window));
    const TRect& r = Drawing.DrawRect;
    SetToolsRect(r.Left, r.Top, r.Right, r.Bottom);
  });
}

VD_EXPORT void VDMesureShow(uint8_t reset) {
  const LibraryLock lock;
  RunExport([&] {
    TfmToolMes* form = ToolMesForm();
    if (form == nullptr || !form->HasOwnerWindow()) return;
    form->setWindowState(Qt::WindowNoState);
    if (reset != 0) {
      form->SetCancel(false);
      form->ClearItems();
      PostRedrawToHost();
    }
    form->move(kShowLeft, kShowTop);
    form->show();
  });
}

VD_EXPORT void VDMesureHide() {
  const LibraryLock lock;
  RunExport([&] {
    TfmToolMes* form = ToolMesForm();
    if (form == nullptr) return;
    form->hide();
    form->SetCancel(false);
  });
}

VD_EXPORT void VDMesureClear() {
  const LibraryLock lock;
  RunExport([&] {
    TfmToolMes* form = ToolMesForm();
    if (form == nullptr) return;
    form->SetCancel(false);
    form->ClearItems();
  });
}

VD_EXPORT int32_t VDMesureSet(int32_t x, int32_t y) {
  const LibraryLock lock;
  return RunExport(0, [&]() -> int32_t {
    TfmToolMes* form = ToolMesForm();
    return form == nullptr ? 0 : form->PlacePoint(Low16(x), Low16(y));
  });
}

VD_EXPORT void VDMesureMove(int32_t x, int32_t y) {
  const LibraryLock lock;
  RunExport([&] {
    if (TfmToolMes* form = ToolMesForm()) form->MovePoint(Low16(x), Low16(y));
  });
}
