/*
 * Lets the views reach the main window through free functions, without holding a pointer to it.
 * Each call finds the window by name again and casts it to one of two interfaces:
 * MainWindowControls for buttons, bars, zoom and closing state, MainWindowLink for popups and
 * recording. When the window or the control is absent, the call yields nullptr, false or a
 * default, or does nothing. AnimationPause alone keeps something between calls: whether the timer
 * ran.
 */
#include "shell/main_window_link.h"

#include <QAbstractButton>
#include <QTimer>
#include <QVariant>

#include "shell/vard_application.h"
#include "shell/named_controls.h"

namespace vard99 {

MainWindowLink* MainLink() {
  // A cross cast from QWidget to an interface that is no QWidget, hence dynamic_cast; it gives
  // nullptr for a null window or one that implements only the controls.
  return dynamic_cast<MainWindowLink*>(footprint::MainWindow());
}

void AttachMainWindowPopup(QWidget* area, MainPopup popup) {
  if (MainWindowLink* main = MainLink()) main->AttachPopup(area, popup);
}

MainButton FilterButton(int filter, bool graphPage) {
  // Only 2 selects high-pass; any other number, 0 included, falls to low-pass.
  if (graphPage) return filter == 2 ? MainButton::GraphHighPass : MainButton::GraphLowPass;
  return filter == 2 ? MainButton::AnalysisHighPass : MainButton::AnalysisLowPass;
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

MainWindowControls* MainControls() {
  return dynamic_cast<MainWindowControls*>(MainWindow());
}

QAbstractButton* MainButtonOf(MainButton button) {
  const MainWindowControls* main = MainControls();
  return main != nullptr ? main->Button(button) : nullptr;
}

bool MainDown(MainButton button) {
  const QAbstractButton* b = MainButtonOf(button);
  return b != nullptr && b->isChecked();
}

void PressMain(MainButton button) {
  // click() does nothing on a disabled button, so a press there runs no handler.
  if (QAbstractButton* b = MainButtonOf(button)) b->click();
}

void EnableMain(MainButton button, bool on) {
  if (QAbstractButton* b = MainButtonOf(button)) b->setEnabled(on);
}

void SetMainDown(MainButton button, bool down) {
  // setChecked emits toggled on a change but not clicked, and does nothing on a button that is not
  // checkable.
  if (QAbstractButton* b = MainButtonOf(button)) b->setChecked(down);
}

bool GaitLineShown(LineBoxes boxes) {
  return MainDown(boxes == LineBoxes::Static    ? MainButton::GaitLineStatic
                  : boxes == LineBoxes::Dynamic ? MainButton::GaitLineDynamic
                                                : MainButton::GaitLine);
}

bool MaxLineShown(LineBoxes boxes) {
  return MainDown(boxes == LineBoxes::Static    ? MainButton::MaxLineStatic
                  : boxes == LineBoxes::Dynamic ? MainButton::MaxLineDynamic
                                                : MainButton::MaxLine);
}

QAbstractButton* MainSlotButton(int slot) {
  const MainWindowControls* main = MainControls();
  return main != nullptr ? main->SlotButton(slot) : nullptr;
}

bool MainSlotDown(int slot) {
  const QAbstractButton* b = MainSlotButton(slot);
  return b != nullptr && b->isChecked();
}

QAbstractButton* MainPrintModeButton(int mode) {
  constexpr MainButton kModes[] = {MainButton::PrintMode0, MainButton::PrintMode1,
                                   MainButton::PrintMode2, MainButton::PrintMode3};
  // The range test comes before the index: mode 3 reads the last entry, 4 or -1 gives nullptr.
  return mode >= 0 && mode <= 3 ? MainButtonOf(kModes[mode]) : nullptr;
}

QWidget* MainSlotMarker(int slot) {
  const MainWindowControls* main = MainControls();
  return main != nullptr ? main->SlotMarker(slot) : nullptr;
}

QTimer* MainAnimationTimer() {
  const MainWindowControls* main = MainControls();
  return main != nullptr ? main->AnimationTimer() : nullptr;
}

QWidget* MainBarOf(MainBar bar) {
  const MainWindowControls* main = MainControls();
  return main != nullptr ? main->Bar(bar) : nullptr;
}

const QWidget* MainBackground() {
  const MainWindowControls* main = MainControls();
  return main != nullptr ? main->P_Fond() : nullptr;
}

Zoom MainZoom() {
  const MainWindowControls* main = MainControls();
  return main != nullptr ? main->Zoom() : Zoom{};
}

void SetMainZoom(const Zoom& zoom) {
  if (MainWindowControls* main = MainControls()) main->SetZoom(zoom);
}

void ResetMainZoom() {
  SetMainZoom({});
}

bool MainClosing() {
  const MainWindowControls* main = MainControls();
  return main != nullptr && main->Closing();
}

bool MainRecording() {
  const MainWindowLink* main = RealMainWindow();
  return main != nullptr && main->RecordPending();
}

void FocusAnalysisToolBar() {
  if (QWidget* bar = MainBarOf(MainBar::Analysis)) bar->setFocus();
}

void ShowCurrentMeasure() {
  if (MainWindowControls* main = MainControls()) main->ShowCurrentMeasure();
}

void FocusActivePage() {
  if (MainWindowControls* main = MainControls()) main->FocusActivePage();
}

AnimationPause::AnimationPause() {
  if (QTimer* timer = MainAnimationTimer()) {
    // Read before stop(), after which it would be false. A pause nested in another finds the timer
    // stopped, keeps false and leaves the restart to the outer one.
    wasRunning_ = timer->isActive();
    timer->stop();
  }
}

AnimationPause::~AnimationPause() {
  // The timer is looked up again, as the window may have gone meanwhile; start() reuses its
  // interval and counts it from zero.
  if (QTimer* timer = MainAnimationTimer(); timer && wasRunning_) timer->start();
}

bool CallWindow(const char* window, const char* routine) {
  return CallNamed(window, routine);
}

}  // namespace vard99::footprint
