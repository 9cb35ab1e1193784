// TfmSaveMultiKS ("Sélection "): several left/right pairs of the multi-step window
// stored in one go, each as a two-feet dynamic acquisition with its own measurement row.
// Box k stands for step slot k of the window.
#pragma once

#include <QDialog>
#include <memory>

#include "shell/named_controls.h"

namespace Ui {
class TfmSaveMultiKS;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TfmXAcqDyn;

class TfmSaveMultiKS : public QDialog, public OwnControls<TfmSaveMultiKS> {
  Q_OBJECT

 public:
  // Its results: closed after the last pair (or by its frame), or abandoned.
  static constexpr int kCancel = 2;
  static constexpr int kAbort = 3;

  TfmSaveMultiKS(Configuration& config, TfmXAcqDyn& steps, TF_Data* data,
                 QWidget* parent = nullptr);
  ~TfmSaveMultiKS() override;

  int ShowModal();

  void btnValidateClick();
  // The box of `slot` was stored with an earlier pair.
  bool Stored(int slot) const;

 public slots:
  void reject() override;

 private:
  void StorePairRow(int32_t key);

  Configuration& config_;
  TfmXAcqDyn& steps_;
  TF_Data* data_;
  std::unique_ptr<Ui::TfmSaveMultiKS> ui_;
};

}  // namespace vard99
