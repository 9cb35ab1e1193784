// TfmProf ("Professions"): the patients' professions. Created by the main window's menu,
// shown modally and freed.
#pragma once

#include <memory>

#include "records/reference_list.h"

namespace Ui {
class TfmProf;
}

namespace vard99 {

class TfmProf : public TfmReferenceList {
  Q_OBJECT

 public:
  // FormCreate.
  TfmProf(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmProf() override;

 protected:
  void RefillOtherList() override;

 private:
  std::unique_ptr<Ui::TfmProf> ui_;
};

}  // namespace vard99
