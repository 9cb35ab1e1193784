// TfmPlageHoraire ("Personnalisation des plages horaires"): the working-hour range of each
// weekday from Monday to Saturday and the switch that closes the slots outside them.
// "&Ok" stores the ranges; "&Annuler" or closing the window keeps the stored ones.
#pragma once

#include <QDialog>
#include <array>

#include "records/agenda_ranges.h"

class QCheckBox;
class QLabel;

namespace vard99 {

struct Configuration;
class TRangeSelector;

class TfmPlageHoraire : public QDialog {
  Q_OBJECT

 public:
  explicit TfmPlageHoraire(Configuration& config, QWidget* parent = nullptr);
  ~TfmPlageHoraire() override;

  // The handles move by the agenda grid's slots of `minutes`.
  void SetStepMinutes(int minutes);
  void LoadRanges();
  void SaveRanges();
  // The ranges as the controls hold them.
  WorkingRanges Ranges() const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RangeChange(TRangeSelector* selector);

  Configuration& config_;
  std::array<TRangeSelector*, kRangeDays> selectors_{};
  QCheckBox* chkPerso_ = nullptr;
  QLabel* lStart_ = nullptr;
  QLabel* lEnd_ = nullptr;
};

}  // namespace vard99
