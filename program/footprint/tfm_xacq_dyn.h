// TfmXAcqDyn ("Acquisition dynamique multiple"): a series of single-foot steps recorded
// on a plate that keeps scanning, each shown as a thumbnail with its curves; the user
// sorts, deletes and chooses steps and turns the chosen left and right step into one
// two-feet dynamic acquisition, or several pairs at once through TfmSaveMultiKS.
// Created for each use and shown modally; its owner frees it once ShowModal returned,
// which is after the capture loop has returned.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "footprint/step_slots.h"
#include "shell/named_controls.h"

class QAbstractButton;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QTimer;

namespace Ui {
class TfmXAcqDyn;
}

namespace platform {
class PaintBox;
}

namespace vard99 {

struct Configuration;
class GraphChart;
class TF_Data;

class TfmXAcqDyn : public QDialog, public OwnControls<TfmXAcqDyn> {
  Q_OBJECT

 public:
  // `remote`: the kind chooser's remote-command flag (no dialog, no question).
  TfmXAcqDyn(Configuration& config, TF_Data* data, bool remote, QWidget* parent = nullptr);
  ~TfmXAcqDyn() override;

  // Shown maximised and modally: the capture starts from its start timer.
  int ShowModal();

  // What the caller stores: the two-feet acquisition's key (-1 after a cancel) and the
  // note of the layout shown.
  int32_t ResultKey = 0;
  QString Note() const;

  // State the buttons, the remote commands and the loop share.
  int16_t StepsPerFoot = 8;
  int PrintState = 0;  // 0 idle, 2 print asked, 1 printing
  bool StopRequested = false;
  int32_t PressureUnit = 0;
  int LeftMeanIndex = 0, RightMeanIndex = 0;
  const multistep::StepSlots& Steps() const { return *steps_; }
  int SelectedLeft() const { return steps_->SelectedLeft(); }
  int SelectedRight() const { return steps_->SelectedRight(); }
  int LeftCount() const { return steps_->LeftCount(); }
  int RightCount() const { return steps_->RightCount(); }
  bool LoopRunning() const { return loopRunning_; }
  // The step thumbnail of `slot` in the layout shown.
  platform::PaintBox* Thumbnail(int slot) const;
  // The layout shown: true for the four-step layout of the single small plate.
  bool SmallPlateLayout() const { return small_; }

  // Runs `action`, which calls the library, at once, or when a capture waits for a step,
  // once that capture has been made to return: the library holds one current
  // acquisition, which the waiting capture is filling.
  void BetweenCaptures(std::function<void()> action);

  // Handlers, as the controls and the remote commands call them.
  Q_INVOKABLE void btnValidateClick();
  Q_INVOKABLE void btnCloseClick();
  void btnMultiValidateClick();
  void btnPrintClick();
  void rbSurfaceClick(int kind);
  void PaintBoxClick(int slot);
  void PBLeft1DblClick(int slot);
  void PopTypePiedPopup(int slot);
  void itemPGClick();
  void itemSuppClick();
  void popSaveClick();
  // The popup of the thumbnails (its Tag is the slot it was opened on).
  QMenu* PopTypePied() const { return popup_; }

 public slots:
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TfmSaveMultiKS;
  void FormCreate();
  void ConnectLayout(const char* suffix);
  void tmStartTimer();
  void AcquisitionLoop();
  void KeepStep(int32_t key, uint8_t foot, const std::vector<multistep::StepPoint>& points);
  void PrintSelection();
  void EnableActions();
  void FormClose();
  void RunDeferred();
  // Waits so long, the window answering meanwhile.
  void PumpFor(uint32_t ms);

  // Curves.
  int CheckedKind() const;
  GraphChart* Chart(uint8_t foot) const;
  void ShowFootCurves(uint8_t foot);
  void RemoveMeanCurves();
  void AddMeanCurves();
  void ShowCurveKind(int kind);
  void AutoSelectStep(uint8_t foot);
  void MoveSelectionFrame(uint8_t foot);
  void GivePopup(int slot, bool on);
  void RepaintThumbnails();
  void PaintBoxPaint(platform::PaintBox& box);
  QString Prefix(uint8_t foot) const;

  Configuration& config_;
  TF_Data* data_;
  bool remote_;
  std::unique_ptr<Ui::TfmXAcqDyn> ui_;
  std::unique_ptr<multistep::StepSlots> steps_;
  QMenu* popup_ = nullptr;
  QTimer* tmStart_ = nullptr;
  bool small_ = false;
  bool loopRunning_ = false;
  bool inCapture_ = false;
  std::vector<std::function<void()>> deferred_;
  bool closing_ = false;
  int popupTag_ = 0;
};

}  // namespace vard99
