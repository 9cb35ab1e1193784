/*
 * Builds the control panel shared by the live balance windows and gives them their pause, sound
 * and closing behaviour. A derived window adds its own controls to the panel, places its client
 * once, and connects Start and RAZ itself. Its loop runs on the GUI thread and calls PauseWait
 * between images, which is where button clicks get handled. Two shared flags steer that loop:
 * Paused holds it, Idle ends it.
 */
#include "forms/live_posture_window.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "forms/posture_window_links.h"
#include "settings/library_state.h"
#include "settings/message_pump.h"
#include "platform/clock.h"
#include "platform/prompt.h"

namespace vardbox {

namespace {

constexpr uint32_t kPauseTurnMs = 10;  // a paused loop lets messages through this often
constexpr int kPanelWidth = 150;

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TLivePostureWindow::TLivePostureWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      sounds_(this),
      panelWidget_(new QWidget(this)),
      panel_(new QVBoxLayout(panelWidget_)) {
  panelWidget_->setObjectName("Panel1");
  panelWidget_->setFixedWidth(kPanelWidth);
  btnStart = Button(panelWidget_, "btnStart", "&Commencer");
  btnPause = Button(panelWidget_, "btnPause", "&Pause");
  btnRaz = Button(panelWidget_, "btnRaz", "&RAZ");
  btnQuit = Button(panelWidget_, "btnQuit", "&Quitter");
  cbSound = new QCheckBox(QString::fromUtf8("Alarme sonore"), panelWidget_);
  cbSound->setObjectName("cbSound");
  for (QWidget* w : {static_cast<QWidget*>(btnStart), static_cast<QWidget*>(btnPause),
                     static_cast<QWidget*>(btnRaz), static_cast<QWidget*>(btnQuit)}) {
    panel_->addWidget(w);
  }
  panel_->addSpacing(12);
  panel_->addWidget(cbSound);
  // Only Pause and Quit are connected here; what Start and RAZ do depends on the derived window.
  connect(btnPause, &QPushButton::clicked, this, [this] { btnPauseClick(); });
  connect(btnQuit, &QPushButton::clicked, this, [this] { btnQuitClick(); });
}

// To be called once, after the derived window has added its controls: the stretch keeps them at
// the top, and the row becomes the window's own layout.
void TLivePostureWindow::PlaceClient(QWidget* client) {
  panel_->addStretch(1);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(panelWidget_);
  row->addWidget(client, 1);
}

void TLivePostureWindow::OpenSounds() {
  // The callback also disables the check box if the sounds fail after opening, which makes SoundOn
  // false from then on.
  const bool opened = sounds_.Open([this] { cbSound->setEnabled(false); });
  cbSound->setEnabled(opened);
}

void TLivePostureWindow::Maximise() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(screen->availableGeometry());
  }
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TLivePostureWindow::TellPositionPatient() {
  platform::showMessage(kPositionPatientMessage);
}

void TLivePostureWindow::PauseWait() {
  while (Paused && !Idle) {
    PumpMessages();
    platform::sleepMs(kPauseTurnMs);
  }
  // Runs even when nothing is paused. Without it a busy loop would never see the clicks that set
  // Paused or Idle.
  PumpMessages();
}

bool TLivePostureWindow::SoundOn() const {
  return cbSound->isEnabled() && cbSound->isChecked();
}

void TLivePostureWindow::btnPauseClick() {
  Paused = !Paused;
}

void TLivePostureWindow::btnQuitClick() {
  Idle = true;
  PumpMessages();
  done(kQuitResult);
}

// Idle is set before the dialog closes so that a loop still on the stack stops at its next test;
// the host is told last.
void TLivePostureWindow::done(int result) {
  Idle = true;
  QDialog::done(result);
  PostWindowClosedToHost();
}

}  // namespace vardbox
