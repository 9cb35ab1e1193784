/*
 * Owns one progress window and drives it through free functions. StartProgressTimer hands over a
 * recording's target; each tick then compares the counts in AcqProgress with it and sets Idle once
 * they are reached. The two buttons set Idle as well, and AcqProgress.Cancelled tells a cancel
 * from a stop. Creation is tied to the application's thread, and release clears the shared pointer
 * before the window is really deleted.
 */
#include "forms/progress_window.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "settings/acquisition_progress.h"
#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"

namespace vardbox {

namespace {

// The older posture plate streams 5 frames a second as 10 and counts both.
constexpr int32_t kDoubledFrequency = 5;
// In a coupled recording the counter label follows every tenth image.
constexpr int32_t kLabelEvery = 10;

// A QPointer turns null by itself when the window is destroyed elsewhere, so the tests on Form
// below hold in that case too.
QPointer<TfmProgress> Form;

std::string CountText(int64_t done, int64_t target) {
  return std::to_string(done) + " / " + std::to_string(target);
}

// A position beyond the bar's range shows as its end.
void SetBar(QProgressBar* bar, int32_t position) {
  // QProgressBar ignores a value outside its range, which would leave the bar at its old position:
  // with a range of 0 to 50, 63 is set as 50. The inner max keeps the bounds in the order
  // std::clamp requires.
  bar->setValue(std::clamp(position, bar->minimum(), std::max(bar->minimum(), bar->maximum())));
}

}  // namespace

TfmProgress::TfmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      labNbImg(new QLabel(QString::fromUtf8(kProgressImageCaption), this)),
      NbImg(new QLabel(this)),
      Progress(new QProgressBar(this)),
      btnStop(new QPushButton(QString::fromUtf8(kProgressStopCaption), this)),
      btnCancel(new QPushButton(QString::fromUtf8(kProgressCancelCaption), this)),
      TimerCouplag(new QTimer(this)) {
  setObjectName("fmProgress");
  setWindowTitle(QString::fromUtf8(kProgressCaption));
  setCursor(Qt::WaitCursor);
  labNbImg->setObjectName("labNbImg");
  NbImg->setObjectName("NbImg");
  Progress->setObjectName("Progress");
  Progress->setCursor(Qt::WaitCursor);
  QFont bold = NbImg->font();
  bold.setBold(true);
  NbImg->setFont(bold);

  btnStop->setObjectName("btnStop");
  btnStop->setDefault(true);
  btnStop->setCursor(Qt::ArrowCursor);
  btnStop->setVisible(PostureMode);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setCursor(Qt::ArrowCursor);
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

  TimerCouplag->setObjectName("TimerCouplag");
  connect(TimerCouplag, &QTimer::timeout, this, [this] { TimerCouplagTimer(); });

  auto* counter = new QHBoxLayout;
  counter->addWidget(labNbImg);
  counter->addWidget(NbImg, 1);
  // The stretches keep Annuler in the middle when Terminer is hidden.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnStop);
  buttons->addWidget(btnCancel);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(counter);
  layout->addWidget(Progress);
  layout->addLayout(buttons);
}

void TfmProgress::btnStopClick() {
  Idle = true;
  AcqProgress.Cancelled = false;
}

void TfmProgress::btnCancelClick() {
  Idle = true;
  AcqProgress.Cancelled = true;
}

// QDialog's own reject is not called, as it would hide the window. Closing a visible dialog also
// comes through here, and Qt refuses the close while the window stays visible.
void TfmProgress::reject() {
  btnCancelClick();
}

void TfmProgress::TimerCouplagTimer() {
  int32_t target = TargetCount;
  // With a target of 50 the samples must then reach 100. The sum is held in 32 bits, so doubling
  // the largest 16-bit target cannot overflow.
  if (PosturePlate.TypePlate == kPostureKindSerial && ProgressFrequency == kDoubledFrequency) {
    target *= 2;
  }
  // Each count is read once, so the label, the bar and the end test of one tick agree while the
  // reading threads go on counting.
  const int32_t images = AcqProgress.ImagesDone;
  const int32_t samples = AcqProgress.SamplesDone;
  if (PostureMode) {
    SetBar(Progress, samples);
    NbImg->setText(QString::fromStdString(CountText(samples, TargetCount)));
    // Not an equality: the count can pass the target between two ticks.
    if (samples >= target) {
      TimerCouplag->stop();
      Idle = true;
    }
    return;
  }
  // A tick that finds 23 images changes neither label nor bar. Zero passes the test and writes the
  // label, but leaves the bar alone.
  if (images % kLabelEvery == 0) {
    NbImg->setText(QString::fromStdString(CountText(images, TargetCount)));
    if (images > 0) SetBar(Progress, images);
  }
  // Both counts must arrive: for a doubled target of 50, that is 50 images and 100 samples.
  if (images >= TargetCount && samples >= target) {
    TimerCouplag->stop();
    Idle = true;
  }
}

void CreateProgressForm() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // A host with a plain QCoreApplication gives a null cast here, and widgets may be made on the
  // application's thread only. An existing window is kept.
  if (app == nullptr || QThread::currentThread() != app->thread() || Form) return;
  Form = new TfmProgress;
}

void ReleaseProgressForm() {
  if (!Form) return;
  // Stopped first, so that no later tick sets Idle. deleteLater leaves the deletion to the event
  // loop, which allows a release from one of the window's own slots.
  Form->TimerCouplag->stop();
  Form->hide();
  Form->deleteLater();
  Form = nullptr;
}

TfmProgress* ProgressForm() {
  return Form.data();
}

void ShowProgress() {
  if (Form) Form->showNormal();
}

void HideProgress() {
  if (Form) Form->hide();
}

void ResetProgress(int32_t maximum) {
  if (!Form) return;
  Form->Progress->setRange(0, maximum);
  Form->Progress->setValue(0);
}

void SetProgressPosition(int32_t position) {
  if (Form) SetBar(Form->Progress, position);
}

void SetProgressLabel(const std::string& text) {
  if (Form) Form->NbImg->setText(QString::fromStdString(text));
}

void SetProgressImageCaption(const std::string& text) {
  if (Form) Form->labNbImg->setText(QString::fromStdString(text));
}

void SetProgressCount(int64_t done, int64_t target) {
  SetProgressLabel(CountText(done, target));
}

void MoveProgressToTop() {
  if (!Form) return;
  const QScreen* screen = Form->screen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  const int width = Form->frameGeometry().width();
  // On a screen area 1920 wide starting at 0, a frame of 400 goes to x = 760.
  Form->move(area.x() + (area.width() - width) / 2, area.y());
}

void StartProgressTimer(uint16_t targetCount, int32_t frequency, int32_t intervalMs) {
  if (!Form) return;
  Form->TargetCount = targetCount;
  Form->ProgressFrequency = frequency;
  Form->TimerCouplag->start(intervalMs);
}

void StopProgressTimer() {
  if (Form) Form->TimerCouplag->stop();
}

}  // namespace vardbox
