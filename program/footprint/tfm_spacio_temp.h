// TfmSpacioTemp ("Calculs Spatio-Temporels"): the spatio-temporal gait parameters of the
// loaded walkway measurements, one table per slot, left foot against right foot. The
// main window creates it for each use; the walkway reports fill it without showing it.
#pragma once

#include <QDialog>
#include <memory>

#include "shell/named_controls.h"

class QTableWidget;

namespace Ui {
class TfmSpacioTemp;
}

namespace vard99 {

struct Configuration;
class TMesures;

class TfmSpacioTemp : public QDialog, public OwnControls<TfmSpacioTemp> {
  Q_OBJECT

 public:
  TfmSpacioTemp(Configuration& config, const TMesures& measures, QWidget* parent = nullptr);
  ~TfmSpacioTemp() override;

  // 1: the current slot alone; any other mode every loaded slot. Shown modally for a
  // mode above 0 (the dialog's result), else only filled (0).
  Q_INVOKABLE int ShowModal(int mode);
  // Grid 1..4.
  QTableWidget* Grid(int n) const;

 private:
  void FormCreate();
  void Fill(QTableWidget* grid, int slot);
  QString SlotCaption(int slot) const;

  Configuration& config_;
  const TMesures& measures_;
  std::unique_ptr<Ui::TfmSpacioTemp> ui_;
};

}  // namespace vard99
