// The posture plates' reference lists from the File menu, and the window that chooses
// the protocol of a coupled series.
#include "main_window/tfm_vard_main.h"
#include "posture/tfm_def_normes.h"
#include "posture/tfm_gestion_types.h"
#include "posture/tfm_param_cou.h"
#include "shell/long_lived.h"
#include "shell/vard_application.h"

namespace vard99 {

void TfmVardMain::mnuNormesClick() {
  if (data_ == nullptr) return;
  SetAnimation(false);
  {
    TfmDefNormes norms(config_, *data_, this);
    norms.exec();
  }
  FocusActivePage();
}

void TfmVardMain::mnuTypesClick() {
  if (data_ == nullptr) return;
  SetAnimation(false);
  {
    TfmGestionTypes protocols(config_, *data_, this);
    protocols.exec();
  }
  FocusActivePage();
}

void TfmVardMain::CreateCoupledParameters() {
  VardApplication* app = VardApplication::Instance();
  if (app == nullptr || data_ == nullptr || LongLived<TfmParamCou>() != nullptr) return;
  app->AdoptWindow(std::string(FormName<TfmParamCou>()),
                   std::make_unique<TfmParamCou>(config_, *data_));
}

}  // namespace vard99
