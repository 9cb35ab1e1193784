/*
 * Reaches the long-lived windows by name through the application, looking them up at each call and
 * keeping no pointer to them. Control lookups accept a main window of any class, while zoom,
 * closing and recording are read from members and so need the real TfmVardMain. When a lookup
 * fails, readers return a neutral value and setters do nothing.
 */
#include "footprint/main_window_link.h"

#include <QAbstractButton>
#include <QMetaMethod>
#include <QTimer>
#include <QVariant>

#include "shell/tfm_vard_main.h"
#include "shell/vard_application.h"

namespace vard99::footprint {

QWidget* AppWindow(const char* name) {
  const VardApplication* app = VardApplication::Instance();
  return app != nullptr ? app->Window(name) : nullptr;
}

bool AppWindowVisible(const char* name) {
  const QWidget* window = AppWindow(name);
  return window != nullptr && window->isVisible();
}

QWidget* MainWindow() {
  return AppWindow("TfmVardMain");
}

TfmVardMain* RealMainWindow() {
  // The cast gives nullptr for a missing window as well as for one of another class, so callers
  // need a single test.
  return qobject_cast<TfmVardMain*>(MainWindow());
}

bool MainTicked(const char* name) {
  const auto* box = MainControl<QAbstractButton>(name);
  return box != nullptr && box->isChecked();
}

void SetMainTicked(const char* name, bool on) {
  // setChecked emits toggled when the state changes, but not clicked.
  if (auto* box = MainControl<QAbstractButton>(name)) box->setChecked(on);
}

int TagOf(const QObject* control) {
  return control != nullptr ? control->property("tag").toInt() : 0;
}

void SetTag(QObject* control, int tag) {
  if (control != nullptr) control->setProperty("tag", tag);
}

Zoom MainZoom() {
  const TfmVardMain* main = RealMainWindow();
  if (main == nullptr) return {};
  return {main->ZoomOffsetX, main->ZoomOffsetY, main->ZoomFactor};
}

void ResetMainZoom() {
  if (TfmVardMain* main = RealMainWindow()) {
    main->ZoomOffsetX = 0;
    main->ZoomOffsetY = 0;
    main->ZoomFactor = 1.0f;
  }
}

bool MainClosing() {
  const TfmVardMain* main = RealMainWindow();
  return main != nullptr && main->Closing;
}

bool MainRecording() {
  const TfmVardMain* main = RealMainWindow();
  return main != nullptr && main->NewRecordPending;
}

void FocusAnalysisToolBar() {
  if (auto* bar = MainControl<QWidget>("TB_Analyse")) bar->setFocus();
}

AnimationPause::AnimationPause() {
  // Pauses can nest: an inner one finds the timer stopped, notes false and leaves it stopped, so
  // only the outer one restarts it.
  if (auto* timer = ControlOf<QTimer>(MainWindow(), "timerAnime")) {
    wasRunning_ = timer->isActive();
    timer->stop();
  }
}

AnimationPause::~AnimationPause() {
  // The timer is looked up again because the window may have gone in the meantime.
  if (auto* timer = ControlOf<QTimer>(MainWindow(), "timerAnime"); timer && wasRunning_)
    timer->start();
}

bool CallWindow(const char* window, const char* routine) {
  QWidget* w = AppWindow(window);
  if (w == nullptr) return false;
  const QMetaObject* meta = w->metaObject();
  // Looking for the name first, inherited methods included, avoids Qt's warning about an unknown
  // method. The direct connection runs the routine before this returns, and the result tells
  // whether it was called, not how it went.
  for (int i = 0; i < meta->methodCount(); ++i)
    if (meta->method(i).name() == routine)
      return QMetaObject::invokeMethod(w, routine, Qt::DirectConnection);
  return false;
}

}  // namespace vard99::footprint
