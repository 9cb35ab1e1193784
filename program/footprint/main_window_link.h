// What the footprint views read and set on the main window and on the other long-lived
// windows, found through the application by class name and by control name. A window or
// control that does not exist (yet) counts as hidden, not ticked and not down; the miss
// is logged (shell/named_controls.h).
#pragma once

#include <QWidget>

#include "shell/named_controls.h"

namespace vard99 {

class TfmVardMain;

namespace footprint {

// A long-lived window by class name, or nullptr.
QWidget* AppWindow(const char* name);
// The window exists and is visible.
bool AppWindowVisible(const char* name);
// The main window ("TfmVardMain"), whatever its class, and the real one.
QWidget* MainWindow();
TfmVardMain* RealMainWindow();

// A control of a window, or nullptr.
template <typename Control>
Control* ControlOf(QWidget* window, const char* name) {
  return NamedControlOf<Control>(window, name);
}
template <typename Control>
Control* MainControl(const char* name) {
  return ControlOf<Control>(MainWindow(), name);
}
// A check box ticked or a button down.
bool MainTicked(const char* name);
void SetMainTicked(const char* name, bool on);

// The "tag" of a control (its Tag), 0 when unset.
int TagOf(const QObject* control);
void SetTag(QObject* control, int tag);

// The main window's zoom of the drawing: offsets and factor (1.0 when not zoomed).
struct Zoom {
  int16_t offsetX = 0, offsetY = 0;
  float factor = 1.0f;
};
Zoom MainZoom();
void SetMainZoom(const Zoom& zoom);
void ResetMainZoom();
// The main window is closing: nothing is painted then.
bool MainClosing();
// A new measurement is being recorded.
bool MainRecording();
// The keyboard focus goes to the analysis tool bar TB_Analyse.
void FocusAnalysisToolBar();

// The animation timer is stopped for the duration and gets its state back.
class AnimationPause {
 public:
  AnimationPause();
  ~AnimationPause();
  AnimationPause(const AnimationPause&) = delete;
  AnimationPause& operator=(const AnimationPause&) = delete;

 private:
  bool wasRunning_ = false;
};

// Calls an invokable routine of a long-lived window without arguments; false when the
// window or the routine is missing.
bool CallWindow(const char* window, const char* routine);

}  // namespace footprint
}  // namespace vard99
