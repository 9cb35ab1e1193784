// Kind 10 of the new-measurement flow: the windows that record several steps or passes
// and hand back the key of the acquisition to store and its note.
#include "footprint/tfm_xacq_dyn.h"
#include "main_window/tfm_type.h"
#include "main_window/tfm_vard_main.h"

namespace vard99 {

TfmXAcqDyn* TfmVardMain::MultiStepWindow() const {
  return multiStep_;
}

int32_t TfmVardMain::MultiStepSeries(std::string& note) {
  TfmXAcqDyn window(config_, data_, chooser_->RemotePreset, this);
  // The remote validate and cancel reach it while it is open.
  multiStep_ = &window;
  window.ShowModal();
  multiStep_ = nullptr;
  note = window.Note().toStdString();
  return window.ResultKey;
}

}  // namespace vard99
