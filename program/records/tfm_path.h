// TfmPath ("Pathologies"): the pathologies or reasons for consultation that examinations
// point to. Created by the main window's menu, shown modally and freed.
#pragma once

#include <memory>

#include "records/reference_list.h"

namespace Ui {
class TfmPath;
}

namespace vard99 {

class TfmPath : public TfmReferenceList {
  Q_OBJECT

 public:
  // FormCreate.
  TfmPath(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmPath() override;

 protected:
  void RefillOtherList() override;

 private:
  std::unique_ptr<Ui::TfmPath> ui_;
};

}  // namespace vard99
