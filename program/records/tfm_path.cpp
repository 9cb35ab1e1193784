/*
 * Supplies what the shared reference list needs in order to edit the pathologies: the table's
 * traits, the controls of this form and the refresh of the examination form's list.
 */
#include "records/tfm_path.h"

#include "records/tfm_examen.h"
#include "shell/long_lived.h"
#include "shell/tf_data.h"
#include "ui_tfm_path.h"

namespace vard99 {

namespace {

const ReferenceListTraits kPathologies{"Pathologies",
                                       "Path",
                                       "PK_PTH",
                                       "NOM",
                                       nullptr,
                                       "SELECT COUNT(*) FROM \"Examen\" WHERE \"FK_PTH\" = ?",
                                       ReferenceKind::Pathology};

}  // namespace

TfmPath::TfmPath(Configuration& config, TF_Data& data, QWidget* parent)
    : TfmReferenceList(config, data, data.tPath, kPathologies, parent),
      ui_(std::make_unique<Ui::TfmPath>()) {
  ui_->setupUi(this);
  // setupUi has to run first, since it creates the controls whose pointers are passed here.
  SetUp({ui_->DG_Patho, ui_->Search, ui_->B_New, ui_->B_Mod, ui_->B_Del});
}

TfmPath::~TfmPath() = default;

void TfmPath::RefillOtherList() {
  // Without an examination form there is no list to refill.
  if (auto* exam = LongLived<TfmExamen>()) exam->RefillPathList();
}

}  // namespace vard99
