/*
 * Runs one dialog in two modes: a prompt with OK and an optional Cancel, and a progress display
 * without buttons, moved by a timer. Prepare sets up the prompt for both ShowNormal and ShowModal,
 * while ShowInit and CloseInit bracket the progress mode. The button handlers pass the answer to
 * the recording library and then hide the window. WeightShortfall and MeasuredLoad stay readable
 * after the click.
 */
#include "shell/tfm_msg_box.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "platform/clock.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "ui_tfm_msg_box.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// At 100 ms a tick the bar fills in 1.5 s, and the sixteenth tick takes it back to 0.
constexpr int kProgressSteps = 15;
constexpr int kProgressTickMs = 100;
constexpr int kCloseInitPauseMs = 100;
// Between the two readings of the posture plate's load.
constexpr int kLoadSettleMs = 200;
// Below this load nobody stands on the posture plate: no weight check.
constexpr float kEmptyPlateLoad = 5.0f;

}  // namespace

TfmMsgBox::TfmMsgBox(Configuration& config, std::function<bool()> coupled,
                     std::function<int()> patientWeight, QWidget* parent)
    : QDialog(parent),
      config_(config),
      coupled_(std::move(coupled)),
      patientWeight_(std::move(patientWeight)),
      ui_(std::make_unique<Ui::TfmMsgBox>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("TfmMsgBox"));
  // CustomizeWindowHint drops the default title-bar buttons, so the bar shows the title without a
  // close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  ui_->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  TimerProgress_ = new QTimer(this);
  TimerProgress_->setObjectName(QStringLiteral("TimerProgress"));
  TimerProgress_->setInterval(kProgressTickMs);
  connect(TimerProgress_, &QTimer::timeout, this, [this] { TimerProgressTimer(); });
  connect(ui_->B_OK, &QPushButton::clicked, this, [this] { B_OKClick(); });
  connect(ui_->B_Cancel, &QPushButton::clicked, this, [this] { B_CancelClick(); });
  ApplyFormStyle(this, config_);
}

// Defined here because unique_ptr needs the complete Ui::TfmMsgBox to delete it, and the header
// only declares that type.
TfmMsgBox::~TfmMsgBox() = default;

void TfmMsgBox::Prepare(const QString& title, const QString& text, bool withCancel) {
  setWindowTitle(title);
  ui_->Label1->setText(text);
  ui_->ProgressBar->hide();
  ui_->B_OK->show();
  ui_->B_Cancel->setVisible(withCancel);
  ui_->P_Cond->setVisible(withCancel);
}

void TfmMsgBox::ShowNormal(const QString& title, const QString& text, bool withCancel,
                           const QString&) {
  Prepare(title, text, withCancel);
  show();
}

int TfmMsgBox::ShowModal(const QString& title, const QString& text, bool withCancel,
                         const QString&) {
  Prepare(title, text, withCancel);
  return exec();
}

// The buttons hidden here come back through Prepare, which in turn hides the bar.
void TfmMsgBox::ShowInit(const QString& title, const QString& text) {
  ui_->ProgressBar->setMaximum(kProgressSteps);
  ui_->ProgressBar->setValue(0);
  progress_ = 0;
  ui_->ProgressBar->show();
  ui_->B_OK->hide();
  ui_->B_Cancel->hide();
  setWindowTitle(title);
  ui_->Label1->setText(text);
  TimerProgress_->start();
  show();
}

void TfmMsgBox::TimerProgressTimer() {
  progress_ = progress_ >= kProgressSteps ? 0 : progress_ + 1;
  ui_->ProgressBar->setValue(progress_);
}

void TfmMsgBox::CloseInit() {
  TimerProgress_->stop();
  ui_->ProgressBar->setValue(kProgressSteps);
  // Leaves the full bar on screen for a moment before the window goes.
  platform::sleepMs(kCloseInitPauseMs);
  hide();
}

void TfmMsgBox::B_OKClick() {
  // Cleared first, so a shortfall from an earlier recording does not survive a click that skips
  // the check.
  WeightShortfall = false;
  if (coupled_ && coupled_() && config_.PlateFamily == PlateFamilyCode::Posture) {
    float x = 0, y = 0;
    VDStartAcquiCG();
    VDReadCG(&x, &y, &MeasuredLoad);
    platform::sleepMs(kLoadSettleMs);
    // Overwrites the first reading, whose return code is ignored; this one counts only when it
    // returns 1.
    const int32_t read = VDReadCG(&x, &y, &MeasuredLoad);
    VDStopAcquiCG();
    const int weight = patientWeight_ ? patientWeight_() : 0;
    // With a weight of 70 and a DeltaPoids of 5, a load of 60 is a shortfall (65 > 60), a load of
    // 66 is not, and a load of 3 counts as an empty plate.
    if (read == 1 && float(weight - config_.DeltaPoids) > MeasuredLoad &&
        MeasuredLoad > kEmptyPlateLoad)
      WeightShortfall = true;
  }
  // Reached with or without a shortfall: the flag reports the problem but does not hold back the
  // validation.
  VDValidate();
  hide();
}

void TfmMsgBox::B_CancelClick() {
  VDCancel();
  hide();
}

}  // namespace vard99
