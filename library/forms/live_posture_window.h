// What the two live balance windows share: their control panel on the left ("&Commencer",
// "&Pause", "&RAZ", "&Quitter", "Alarme sonore"), the alarm sounds, the images read from
// the plate, the pause between two images, and their close, which ends the live loop
// and tells the host.
#pragma once

#include <QDialog>

#include "forms/alarm_sounds.h"
#include "forms/live_image_reader.h"

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace vardbox {

inline constexpr const char* kPositionPatientMessage = "Positionnez le patient en appui bi-podal !";

class TLivePostureWindow : public QDialog {
 public:
  // Modal results: after "&Quitter", and after any other close.
  static constexpr int kQuitResult = 1;
  static constexpr int kClosedResult = 0;

  QPushButton* btnStart;
  QPushButton* btnPause;
  QPushButton* btnRaz;
  QPushButton* btnQuit;
  QCheckBox* cbSound;

  // "&Pause": the loop only lets messages through until pressed again.
  void btnPauseClick();
  // "&Quitter": ends the loop and closes the window.
  void btnQuitClick();
  // Any close ends the loop (nothing else would) and tells the host.
  void done(int result) override;

 protected:
  explicit TLivePostureWindow(QWidget* parent);

  // The panel's layout, for the controls a window adds below the buttons.
  QVBoxLayout* Panel() const { return panel_; }
  // The panel on the left, `client` filling the rest of the window.
  void PlaceClient(QWidget* client);
  // Opens the sounds; when they cannot be had "Alarme sonore" is disabled.
  void OpenSounds();
  // Takes the whole screen.
  void Maximise();
  // The patient positioning message, before a loop starts.
  void TellPositionPatient();
  // While paused (and not stopped) only messages go through; then they go through once.
  void PauseWait();
  bool SoundOn() const;

  TAlarmSounds sounds_;
  TLiveImageReader reader_;

 private:
  QWidget* panelWidget_;
  QVBoxLayout* panel_;
};

}  // namespace vardbox
