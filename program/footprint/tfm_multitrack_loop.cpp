// The capture loop of the multi-pass recording: it runs once, in the start timer, on the
// main thread; the buttons, the popups and the remote commands run inside the events it
// handles between the library's blocking calls, and end it through StopRequested.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include "footprint/tfm_multitrack.h"
#include "footprint/ui_tfm_multitrack.h"
#include "platform/clock.h"
#include "shell/configuration.h"
#include "shell/number_text.h"
#include "shell/tf_data.h"
#include "shell/library_switches.h"
#include "shell/long_lived.h"
#include "settings/settings_model.h"

namespace vard99 {

namespace {

constexpr int kBlinkMs = 400;
constexpr uint32_t kBetweenPassesMs = 30;
constexpr uint32_t kPumpStepMs = 5;

bool HighInterpolation() {
  const Settings* settings = CurrentSettings();
  return settings != nullptr && settings->OctCircle;
}

}  // namespace

void TfmMultitrack::WaitPumping(uint32_t ms) {
  const uint32_t start = platform::tickCount();
  // One turn of the events at a time: a busy event loop must not stretch the wait.
  while (platform::tickCount() - start < ms) {
    QCoreApplication::processEvents();
    platform::sleepMs(kPumpStepMs);
  }
}

void TfmMultitrack::tmStartTimer() {
  if (started_) return;  // one loop per window
  started_ = true;
  LayOut();
  LibrarySwitches::Set(LibrarySwitch::Interpolation4, 1);
  AcquisitionLoop();
  LibrarySwitches::Set(
      HighInterpolation() ? LibrarySwitch::Interpolation8 : LibrarySwitch::Interpolation4, 1);
  if (closeWanted_) QDialog::reject();
}

void TfmMultitrack::AcquisitionLoop() {
  stopRequested_ = false;
  passCount_ = 0;
  tmBlink_->start(kBlinkMs);
  busy_ = false;
  ui_->P_Scanning->show();
  SetBanner(QStringLiteral("ACQUISITION"), Qt::green);
  bool first = true;
  looping_ = true;
  float weight = 0;
  try {
    weight = SafeStrToFloat(data_.tExa.value("POIDS").asString());
  } catch (const std::exception&) {
    weight = 0;  // an unreadable weight records as none
  }
  while (!stopRequested_) {
    QCoreApplication::processEvents();
    // A stop asked in those events must not start another wait for a pass.
    if (stopRequested_) break;
    TDrResultList left, right;
    int32_t key = 0;
    if (!busy_) {
      capturing_ = true;
      try {
        key = VDCreateWalkDR(first ? 1 : 0, weight, &left, &right, remote_ ? 1 : 0);
      } catch (...) {
        key = 0;
      }
      capturing_ = false;
      if (first && key == 0) {
        stopRequested_ = true;
        ResultKey = -1;
        closeWanted_ = true;
        break;
      }
      first = false;
      if (thumbnailsStale_) DrawThumbnails();
      if (const int zoom = pendingZoom_; zoom >= 0) {
        pendingZoom_ = -1;
        PB0DblClick(zoom);
        continue;  // the pass the zoom interrupted is not kept
      }
    }
    if (key > 0 && !busy_ && !stopRequested_) {
      SetBanner(QStringLiteral("CALCUL"), Qt::red);
      tmBlink_->stop();
      QCoreApplication::processEvents();
      if (passCount_ < kPasses) KeepPass(key, left, right);
      SetBanner(QStringLiteral("ACQUISITION"), Qt::green);
      tmBlink_->start(kBlinkMs);
    }
    WaitPumping(kBetweenPassesMs);
  }
  tmBlink_->stop();
  ui_->P_Scanning->hide();
  looping_ = false;
}

void TfmMultitrack::KeepPass(int32_t key, TDrResultList& left, TDrResultList& right) {
  const auto n = static_cast<size_t>(passCount_);
  PassKeys[n] = key;
  LeftPassLists[n] = std::move(left);
  RightPassLists[n] = std::move(right);
  ++passCount_;
  RebuildCurves();
  ChooseTypicalPass();
  platform::PaintBox* box = Thumbnail(passCount_ - 1);
  box->setContextMenuPolicy(Qt::DefaultContextMenu);
  DrawThumbnails();
}

void TfmMultitrack::reject() {
  if (looping_) {
    stopRequested_ = true;
    VDCancel();
    closeWanted_ = true;
    return;
  }
  QDialog::reject();
}

}  // namespace vard99
