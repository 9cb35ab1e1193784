#include "shell/main_window_link.h"

#include <QAbstractButton>
#include <QTimer>
#include <QVariant>

#include "shell/vard_application.h"
#include "shell/named_controls.h"

namespace vard99 {

MainWindowLink* MainLink() {
  return dynamic_cast<MainWindowLink*>(footprint::MainWindow());
}

void AttachMainWindowPopup(QWidget* area, MainPopup popup) {
  if (MainWindowLink* main = MainLink()) main->AttachPopup(area, popup);
}

}  // namespace vard99

namespace vard99::footprint {

QWidget* AppWindow(const char* name) {
  return WindowNamed(name);
}

bool AppWindowVisible(const char* name) {
  const QWidget* window = AppWindow(name);
  return window != nullptr && window->isVisible();
}

QWidget* MainWindow() {
  return AppWindow("TfmVardMain");
}

MainWindowLink* RealMainWindow() {
  return MainLink();
}

bool MainTicked(const char* name) {
  const auto* box = MainControl<QAbstractButton>(name);
  return box != nullptr && box->isChecked();
}

void SetMainTicked(const char* name, bool on) {
  if (auto* box = MainControl<QAbstractButton>(name)) box->setChecked(on);
}

// The zoom is read and set by property name, as any main window offers it.
Zoom MainZoom() {
  const QWidget* main = MainWindow();
  if (main == nullptr) return {};
  const QVariant factor = main->property("ZoomFactor");
  return {static_cast<int16_t>(main->property("ZoomOffsetX").toInt()),
          static_cast<int16_t>(main->property("ZoomOffsetY").toInt()),
          factor.isValid() ? factor.toFloat() : 1.0f};
}

void SetMainZoom(const Zoom& zoom) {
  if (QWidget* main = MainWindow()) {
    main->setProperty("ZoomOffsetX", QVariant::fromValue<short>(zoom.offsetX));
    main->setProperty("ZoomOffsetY", QVariant::fromValue<short>(zoom.offsetY));
    main->setProperty("ZoomFactor", QVariant::fromValue<float>(zoom.factor));
  }
}

void ResetMainZoom() {
  SetMainZoom({});
}

bool MainClosing() {
  const QWidget* main = MainWindow();
  return main != nullptr && main->property("Closing").toBool();
}

bool MainRecording() {
  const MainWindowLink* main = RealMainWindow();
  return main != nullptr && main->RecordPending();
}

void FocusAnalysisToolBar() {
  if (auto* bar = MainControl<QWidget>("TB_Analyse")) bar->setFocus();
}

AnimationPause::AnimationPause() {
  if (auto* timer = ControlOf<QTimer>(MainWindow(), "timerAnime")) {
    wasRunning_ = timer->isActive();
    timer->stop();
  }
}

AnimationPause::~AnimationPause() {
  if (auto* timer = ControlOf<QTimer>(MainWindow(), "timerAnime"); timer && wasRunning_)
    timer->start();
}

bool CallWindow(const char* window, const char* routine) {
  return CallNamed(window, routine);
}

}  // namespace vard99::footprint
