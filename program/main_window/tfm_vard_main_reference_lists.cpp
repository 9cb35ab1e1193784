// The practice's reference lists and the assessment vocabulary from the File menu.
#include "main_window/tfm_vard_main.h"
#include "records/tfm_bilan.h"
#include "records/tfm_path.h"
#include "records/tfm_pres.h"
#include "records/tfm_prof.h"

namespace vard99 {

namespace {

// A window created for one showing, shown modally and freed.
template <typename Form>
void ShowOnce(Configuration& config, TF_Data& data, QWidget* owner) {
  Form form(config, data, owner);
  form.exec();
}

}  // namespace

void TfmVardMain::mnuPresClick() {
  if (data_ == nullptr) return;
  SetAnimation(false);
  ShowOnce<TfmPres>(config_, *data_, this);
  FocusActivePage();
}

void TfmVardMain::mnuPathClick() {
  if (data_ == nullptr) return;
  SetAnimation(false);
  ShowOnce<TfmPath>(config_, *data_, this);
  FocusActivePage();
}

void TfmVardMain::mnuProfClick() {
  if (data_ == nullptr) return;
  SetAnimation(false);
  ShowOnce<TfmProf>(config_, *data_, this);
  FocusActivePage();
}

void TfmVardMain::mnuBilanClick() {
  if (data_ == nullptr) return;
  SetAnimation(false);
  {
    TfmBilan bilan(config_, *data_, nullptr, this);
    bilan.exec();
  }
  FocusActivePage();
}

}  // namespace vard99
