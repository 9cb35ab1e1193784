// The pass chooser of the walkway multi-pass recording: which passes are stored. In its
// convert mode it chooses the two steps of a walkway measurement that become a two-feet
// dynamic measurement.
#pragma once

#include <QDialog>
#include <memory>

#include "shell/named_controls.h"

namespace Ui {
class TfmSaveMulti;
}

namespace vard99 {

struct Configuration;

class TfmSaveMulti : public QDialog, public OwnControls<TfmSaveMulti> {
  Q_OBJECT

 public:
  // "Tout Enregistrer" and "Enregistrer la sélection"; the frame gives Rejected.
  static constexpr int kYes = 6;
  static constexpr int kNo = 7;
  static constexpr int kBoxes = 6;

  explicit TfmSaveMulti(const Configuration& config, QWidget* parent = nullptr);
  ~TfmSaveMulti() override;

  void SetCheckBox(int n, bool enabled, bool checked);
  bool IsChecked(int n) const;
  // Convert mode: two of the first three boxes, one button "Convertir".
  int ShowModal(bool convert);

 private:
  std::unique_ptr<Ui::TfmSaveMulti> ui_;
};

}  // namespace vard99
