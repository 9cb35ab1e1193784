// The walkway passes of a new measurement of kind 10, and the conversion of two steps of
// a walkway measurement into a two-feet dynamic measurement.
#include <QTime>

#include "footprint/tfm_multitrack.h"
#include "footprint/tfm_save_multi.h"
#include "main_window/tfm_type.h"
#include "main_window/tfm_vard_main.h"
#include "main_window/tfm_vard_main_acquisition.h"
#include "measurements/t_mesures.h"
#include "platform/prompt.h"
#include "settings/acquisition_row.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr const char* kDone = "Opération réussie...";
constexpr int kConvertSteps = 3;  // the steps offered by the chooser in convert mode

}  // namespace

int32_t TfmVardMain::RecordPasses(std::string& note) {
  TfmMultitrack passes(config_, *data_, chooser_->RemotePreset, this);
  multitrack_ = &passes;
  const int result = passes.ShowModal();
  multitrack_ = nullptr;
  note = passes.NoteText().toStdString();
  return result == QDialog::Accepted ? passes.ResultKey : -1;
}

void TfmVardMain::popConverDClick() {
  if (!mesures_ || data_ == nullptr) return;
  int first = -1, second = -1;
  {
    TfmSaveMulti chooser(config_, this);
    chooser.ShowModal(true);
    for (int i = 0; i < kConvertSteps; ++i) {
      if (!chooser.IsChecked(i)) continue;
      if (first < 0)
        first = i;
      else if (second < 0)
        second = i;
    }
  }
  // Fewer than two steps ticked: there is no pair to convert.
  if (second < 0) return;
  const int32_t key = VDConvertTenD(mesures_->Slot(mesures_->CurrentSlot).AcqKey, first, second);
  if (key <= 0) return;
  platform::db::Table& mes = data_->tMes;
  platform::db::Status written = mes.append();
  if (written.ok()) written = SetAcquisitionFields(mes, key);
  if (written.ok())
    written = mes.setValues({
        {"FK_EXA", data_->tExa.value("PK_EXA")},
        {"TYPE", platform::db::Value(std::string("D"))},
    });
  if (const auto status = mes.postOrCancel(written); !status.ok()) {
    ShowDatabaseFailure(config_, kMeasureNotSaved, status);
    return;
  }
  if (SettingTicked(&Settings::AutoRotate)) StraightenFeet(key);
  platform::showMessage(kDone);
}

}  // namespace vard99
