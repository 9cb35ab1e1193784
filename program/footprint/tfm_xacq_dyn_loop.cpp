// The multi-step window's capture loop: it runs once, from the start timer, on the main
// thread; it calls the library's blocking step capture and answers the window between
// the calls. Buttons and remote commands reach it through StopRequested, PrintState and
// VDCancel, which makes a waiting capture return.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <filesystem>

#include "footprint/tfm_xacq_dyn.h"
#include "footprint/ui_tfm_xacq_dyn.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "shell/configuration.h"
#include "shell/footprint_services.h"
#include "shell/graph_chart.h"
#include "shell/main_window_link.h"
#include "shell/number_text.h"
#include "shell/tf_data.h"
#include "shell/library_picture.h"
#include "vardbox.h"

namespace vard99 {

using namespace multistep;

namespace {

constexpr int kLoopTimerMs = 500;
// After a step, the patient is given time before the beep says the next one may come.
constexpr uint32_t kAfterStepMs = 700;
constexpr uint32_t kPumpSliceMs = 10;
// The library writes the step's picture some milliseconds before it can be read.
constexpr uint32_t kPictureFileMs = 15;
// VDDrawStepDyn into the hand-over file, at this size.
constexpr uint8_t kStepToFile = 2;
constexpr uint16_t kPrintPictureSide = 200;
constexpr const char* kHandOver = "_system.bmp";

// The library writes its pictures into the working folder.
std::filesystem::path HandOverFile() {
  return std::filesystem::current_path() / kHandOver;
}

QImage ReadHandOver() {
  const auto found = platform::findFileNoCase(std::filesystem::current_path(), kHandOver);
  return found ? QImage(QString::fromStdString(found->string())) : QImage();
}

void RemoveHandOver() {
  std::error_code ignored;
  while (const auto found = platform::findFileNoCase(std::filesystem::current_path(), kHandOver)) {
    if (!std::filesystem::remove(*found, ignored)) break;
  }
}

// The chart on white, through the hand-over file as every picture of a report.
QImage ChartPicture(GraphChart& chart) {
  const bool paper = chart.PaperLook();
  chart.SetPaperLook(true);
  chart.Flush();
  chart.grab().toImage().save(QString::fromStdString(HandOverFile().string()), "BMP");
  chart.SetPaperLook(paper);
  return ReadHandOver();
}

}  // namespace

void TfmXAcqDyn::tmStartTimer() {
  if (footprint::TagOf(tmStart_) != 1 || loopRunning_) return;  // one loop a window
  footprint::SetTag(tmStart_, 0);
  tmStart_->stop();
  tmStart_->setInterval(kLoopTimerMs);
  try {
    AcquisitionLoop();
  } catch (...) {
    // The window stays for the user to close.
  }
}

void TfmXAcqDyn::PumpFor(uint32_t ms) {
  const uint32_t start = platform::tickCount();
  while (platform::tickCount() - start < ms) {
    QCoreApplication::processEvents();
    platform::sleepMs(kPumpSliceMs);
  }
}

void TfmXAcqDyn::BetweenCaptures(std::function<void()> action) {
  if (!inCapture_) {
    action();
    return;
  }
  deferred_.push_back(std::move(action));
  VDCancel();
}

void TfmXAcqDyn::RunDeferred() {
  while (!deferred_.empty()) {
    auto action = std::move(deferred_.front());
    deferred_.erase(deferred_.begin());
    action();
  }
}

void TfmXAcqDyn::AcquisitionLoop() {
  loopRunning_ = true;
  bool first = true;
  VDStartAcqContinue();
  const float weight =
      data_ != nullptr ? SafeStrToFloat(data_->tExa.value("POIDS").asString()) : 0.0f;
  while (!StopRequested) {
    QCoreApplication::processEvents();
    RunDeferred();
    if (StopRequested) break;
    std::vector<TZoneResultRec> list;
    int32_t step = -1;
    uint8_t foot = 0;
    if (PrintState == 0 && (!steps_->Full(kLeftFoot) || !steps_->Full(kRightFoot))) {
      inCapture_ = true;
      step = VDCreateStepDyn(first, weight, &foot, &list, remote_);
      inCapture_ = false;
      first = false;
    }
    if (PrintState == 2) {
      PrintState = 1;
      PrintSelection();
    }
    QCoreApplication::processEvents();
    if (step > 0) {
      std::vector<StepPoint> points;
      for (const TZoneResultRec& r : list) points.push_back({r.Surface, r.PMax, r.PMoy});
      KeepStep(step, foot, points);
    }
    // Both feet full, or a plate that refuses steps: the window only answers meanwhile.
    if (step <= 0) PumpFor(kPumpSliceMs);
  }
  RunDeferred();
  VDStopAcqContinue();
  loopRunning_ = false;
}

void TfmXAcqDyn::KeepStep(int32_t key, uint8_t foot, const std::vector<StepPoint>& points) {
  ui_->P_Scanning->hide();
  ui_->P_ScanningSP->hide();
  QCoreApplication::processEvents();
  PumpFor(kAfterStepMs);
  QApplication::beep();
  if (foot == kLeftFoot || foot == kRightFoot) {
    // A step of a full foot is not kept.
    const int slot = steps_->Keep(foot, key, CurvesOf(points, PressureUnit));
    if (slot > 0) {
      RemoveMeanCurves();
      // A stronger step moves the 100 % of both feet's force curves.
      ShowFootCurves(kLeftFoot);
      ShowFootCurves(kRightFoot);
      AddMeanCurves();
      AutoSelectStep(foot);
      GivePopup(slot, true);
      if (platform::PaintBox* box = Thumbnail(slot)) box->drawNow();
    }
  }
  ui_->P_Scanning->setVisible(true);
  ui_->P_ScanningSP->setVisible(true);
  EnableActions();
}

void TfmXAcqDyn::PrintSelection() {
  MultiDynPictures pictures;
  const int left = steps_->SelectedLeft(), right = steps_->SelectedRight();
  // Each picture passes through the one hand-over file, read as soon as written.
  for (const auto& [slot, step] :
       {std::pair{left, &pictures.left}, std::pair{right, &pictures.right}}) {
    platform::PaintBox* box = Thumbnail(slot);
    if (box == nullptr || !steps_->Holds(slot)) continue;
    RemoveHandOver();
    PictureRequest picture;
    picture.kind = PictureKind::Step;
    picture.area = {kPrintPictureSide, kPrintPictureSide};
    picture.key = steps_->Key(slot);
    picture.output = kStepToFile;
    DrawPicture(*box, picture);
    platform::sleepMs(kPictureFileMs);
    *step = ReadHandOver();
    const uint8_t foot = step == &pictures.left ? kLeftFoot : kRightFoot;
    (foot == kLeftFoot ? pictures.chartLeft : pictures.chartRight) = ChartPicture(*Chart(foot));
  }
  if (const auto& print = CurrentFootprintServices().printMultiDyn) print(this, pictures);
  RemoveHandOver();
  PrintState = 0;
}

}  // namespace vard99
