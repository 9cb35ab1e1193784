// TfmParamCou ("Paramètres d'acquisition"): the protocol of a new coupled acquisition,
// proposed from the patient's latest coupled measurement. The main window creates it at
// start for the posture plates and shows it before each coupled series; on OK the chosen
// protocol is the current row of table Type.
#pragma once

#include <QDialog>
#include <memory>

#include "shell/named_controls.h"

namespace Ui {
class TfmParamCou;
}

namespace vard99 {

class TF_Data;
struct Configuration;

class TfmParamCou : public QDialog, public OwnControls<TfmParamCou> {
  Q_OBJECT

 public:
  static constexpr int kOk = 1, kCancel = 2;

  // FormCreate.
  TfmParamCou(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmParamCou() override;

  // Proposes the protocol (the first one when no measurement tells), then shows the
  // window modally: kOk or kCancel.
  Q_INVOKABLE int ShowModal();
  // The protocol of the current examination's newest coupled measurement, else of the
  // patient's following examinations in date order; the list shows it. False when none.
  bool ProposeProtocol();
  // The list gets every protocol code, the first selected.
  void FillProtocols();
  // The chosen protocol becomes the current row of Type; its image count shows.
  void cbTypeAcqChange();

 private:
  std::string NewestCoupledProtocol(int64_t exam);

  TF_Data& data_;
  std::unique_ptr<Ui::TfmParamCou> ui_;
};

}  // namespace vard99
