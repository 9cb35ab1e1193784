// What the windows below the main window reach of it: the interface the main window
// implements (its model, pages and the routines the views start), and what they read and
// set on it and on the other long-lived windows by class name and by control name. A
// window or control that does not exist (yet) counts as hidden, not ticked and not down.
#pragma once

#include <QRect>
#include <QWidget>
#include <cstdint>

#include "shell/control_tag.h"
#include "shell/measure_views_link.h"
#include "shell/named_controls.h"

class QFrame;
class QTabWidget;

namespace platform {
class PaintBox;
}

namespace vard99 {

class TMesures;

// Pages of the main window's page control PC_PAGE by index (the current view of the
// loaded-measurement model).
enum MainPage {
  kPageAccueil = 0,
  kPageAgenda = 1,
  kPagePatient = 2,
  kPageExamen = 3,
  kPageAcquisition = 4,
  kPageAnalyse = 5,
  kPageSequence = 6,
  kPageGraphes = 7,
  kPageComparaison = 8,
  kPageInterpretation = 9,
  kPageRapport = 10,
  kPageVideo = 11,
  kPageCourrier = 12,
  kPageCount = 13,
};

// The popups of the views' drawing areas: measurement pictures, other paint boxes, charts.
enum class MainPopup { Mesure, PaintBox, Graph };

// The main window as the windows below it see it.
class MainWindowLink {
 public:
  virtual ~MainWindowLink() = default;

  // The loaded-measurement model it owns.
  virtual TMesures* Mesures() const = 0;
  // The panel P_Fond and the page control PC_PAGE on it.
  virtual QFrame* P_Fond() const = 0;
  virtual QTabWidget* PC_PAGE() const = 0;
  virtual void activatePage(int index) = 0;
  // The page control goes to `page` and the page-change handler runs (a home page button).
  virtual void ChangePage(int page) = 0;
  // The acquisition page's plate test.
  virtual void PlateTest() = 0;
  // The pages' editing state while a record is edited on `page`.
  virtual void SetEditMode(bool on, int page) = 0;
  // A new measurement is being recorded.
  virtual bool RecordPending() const = 0;
  // The inactivity count starts again; its timer runs or stops.
  virtual void RestartInactivity(bool counting) = 0;
  // The measurements chosen are loaded; a new one is recorded.
  virtual void LoadCurrentMeasure(uint8_t count) = 0;
  virtual void B_NewClick() = 0;
  // The posture filter button, and the real-size picture of a dragged rectangle.
  virtual void B_FiltreClick(QObject* sender) = 0;
  virtual void popRealSizeClick(QObject* sender, const QRect& drag) = 0;
  // The main window's popup for a view's drawing area.
  virtual void AttachPopup(QWidget* area, MainPopup popup) = 0;
  // The acquisition page's paint routine, for a box of another page: the current slot
  // drawn into `box`.
  virtual void pbDessin1Paint(platform::PaintBox& box) = 0;
  // The image animation runs or stops.
  virtual void SetAnimation(bool on) = 0;
  // The views of its pages, as the loaded-measurement model reaches them.
  virtual MeasureViewsLink& Views() = 0;
};

// The running program's main window, or nullptr.
MainWindowLink* MainLink();

// The main window attaches the popup to `area`; nothing without one. A view gives its
// drawing area a popup in one line:
//   AttachMainWindowPopup(ui_->pbDessin2, MainPopup::Mesure);
void AttachMainWindowPopup(QWidget* area, MainPopup popup);

namespace footprint {

// A long-lived window by class name, or nullptr.
QWidget* AppWindow(const char* name);
// The window exists and is visible.
bool AppWindowVisible(const char* name);
// The main window ("TfmVardMain"), whatever its class, and the real one.
QWidget* MainWindow();
MainWindowLink* RealMainWindow();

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

// The Tag of a control (shell/control_tag.h).
using vard99::SetTag;
using vard99::TagOf;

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
