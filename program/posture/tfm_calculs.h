// TfmCalculs ("Calculs et infos"): for one loaded coupled measurement, its acquisition
// data, its patient, every stabilometry parameter and, beside the normed ones, the
// bounds and mean of the norm that applies. Created at start, shown modally by the main
// window's calculation button.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "shell/named_controls.h"

class QAbstractButton;

namespace Ui {
class TfmCalculs;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;
struct TMesureSlot;

class TfmCalculs : public QDialog, public OwnControls<TfmCalculs> {
  Q_OBJECT

 public:
  TfmCalculs(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmCalculs() override;

  // The measurements shown; the main window's when none is set.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  TMesures* Mesures() const;

  // Modal, after the show steps; the dialog's result.
  Q_INVOKABLE int ShowModal();
  // The row titles with the current unit texts.
  void MajTitres();
  // Fills the window for the slot it shows; nothing before the first show.
  void Affiche();

  // The show steps: the slot buttons, the shown slot, the filter buttons.
  void FormShow();
  // A slot button or marker of that slot pressed.
  void B_CalculClick(int slot);
  // A filter button clicked: the main window filters every slot, then the values follow.
  void B_FiltreClick(QAbstractButton* sender);

  // The slot shown, 0 before the first show.
  uint8_t ShownSlot = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void ShowPatient(const TMesureSlot& s);
  void ShowNorm(int normKey);
  bool NormsInDatabase() const;
  void ShowNormsMissing(bool missing);
  void ShowValues(const TMesureSlot& s);
  void ShowLfsTitle(const TMesureSlot& s);

  Configuration& config_;
  TF_Data& data_;
  TMesures* measures_ = nullptr;
  std::unique_ptr<Ui::TfmCalculs> ui_;
};

}  // namespace vard99
