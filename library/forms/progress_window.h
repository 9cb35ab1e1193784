// The library's one progress window: a counter label and a bar, shown without
// blocking the host while a long operation runs and hidden when it ends. VDInit
// creates it, VDExit releases it; the operations tell it their progress through the
// functions below, which do nothing while the window does not exist. During a coupled
// or posture recording its timer ends the recording once the reading thread's counts
// are reached, and its two buttons end it early.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vardbox {

inline constexpr const char* kProgressCaption = "Progression";
inline constexpr const char* kProgressImageCaption = "Numéro d'image :";
inline constexpr const char* kProgressStopCaption = "&Terminer";
inline constexpr const char* kProgressCancelCaption = "&Annuler";

class TfmProgress : public QDialog {
 public:
  explicit TfmProgress(QWidget* parent = nullptr);

  // Ends the recording now and keeps what was recorded.
  void btnStopClick();
  // Ends the recording now and keeps nothing.
  void btnCancelClick();
  // One tick: shows the reading thread's counts and sets Idle once they are reached.
  void TimerCouplagTimer();
  // Escape works as Annuler; the recording hides the window.
  void reject() override;

  QLabel* labNbImg;
  QLabel* NbImg;  // the counter, or what the operation tells
  QProgressBar* Progress;
  QPushButton* btnStop;  // shown in posture mode only
  QPushButton* btnCancel;
  QTimer* TimerCouplag;
  // The recording's frequency and the images or samples it records; the cancel flag
  // and the two counts are in AcqProgress, which the reading threads advance.
  int32_t ProgressFrequency = 0;
  uint16_t TargetCount = 0;
};

// Creates the window when the host runs a widget application and this is its thread.
void CreateProgressForm();
// Closes the window and frees it later.
void ReleaseProgressForm();
// The window, or null.
TfmProgress* ProgressForm();

void ShowProgress();  // not modal, in its normal state
void HideProgress();
// The bar at 0 with this maximum.
void ResetProgress(int32_t maximum);
void SetProgressPosition(int32_t position);
void SetProgressLabel(const std::string& text);
// The caption beside the counter ("Numéro d'image :" when the window is made).
void SetProgressImageCaption(const std::string& text);
// The counter as "done / target".
void SetProgressCount(int64_t done, int64_t target);
// The window at the top of the screen, centred across it.
void MoveProgressToTop();
// What the timer waits for, and its start every `intervalMs`.
void StartProgressTimer(uint16_t targetCount, int32_t frequency, int32_t intervalMs);
void StopProgressTimer();

}  // namespace vardbox
