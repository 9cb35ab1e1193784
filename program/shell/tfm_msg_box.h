// TfmMsgBox: the acquisition prompt of the program. It guides the coupled series (its OK
// validates the running recording, after a weight check on the posture plate), and shows
// a moving progress bar while the automatic export runs. Stays on top.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QTimer;

namespace Ui {
class TfmMsgBox;
}

namespace vard99 {

struct Configuration;

class TfmMsgBox : public QDialog {
  Q_OBJECT

 public:
  // `coupled` says whether the kind being recorded is coupled (none: not coupled);
  // `patientWeight` the current patient's weight in whole kg.
  TfmMsgBox(Configuration& config, std::function<bool()> coupled,
            std::function<int()> patientWeight, QWidget* parent = nullptr);
  ~TfmMsgBox() override;

  // Shown without waiting, or modally returning the modal result; the cancel button and
  // the condition panel only `withCancel`.
  void ShowNormal(const QString& title, const QString& text, bool withCancel,
                  const QString& condition = {});
  int ShowModal(const QString& title, const QString& text, bool withCancel,
                const QString& condition = {});
  // Progress mode: the bar moves by itself, no buttons.
  void ShowInit(const QString& title, const QString& text);
  void CloseInit();
  void TimerProgressTimer();

  void B_OKClick();
  void B_CancelClick();

  bool WeightShortfall = false;
  float MeasuredLoad = 0;

 private:
  void Prepare(const QString& title, const QString& text, bool withCancel);

  Configuration& config_;
  std::function<bool()> coupled_;
  std::function<int()> patientWeight_;
  std::unique_ptr<Ui::TfmMsgBox> ui_;
  QTimer* TimerProgress_ = nullptr;
  int progress_ = 0;
};

}  // namespace vard99
