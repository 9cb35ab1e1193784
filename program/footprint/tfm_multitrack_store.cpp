// What the multi-pass recording stores: a pass as a walkway measurement with its own
// row, the passes chosen on validation, and the cancel.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTime>

#include "footprint/tfm_multitrack.h"
#include "footprint/tfm_save_multi.h"
#include "footprint/ui_tfm_multitrack.h"
#include "platform/prompt.h"
#include "settings/acquisition_row.h"
#include "settings/tfm_options.h"
#include "shell/database_failure.h"
#include "shell/long_lived.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace {

constexpr uint8_t kStoreAsWalkway = 5;  // step-store operation: the pass becomes a walkway record
constexpr uint32_t kCancelPauseMs = 150;
constexpr const char* kNoPass = "Il faut au moins un passage";
constexpr const char* kQuit = "Voulez-vous quitter ?";

}  // namespace

void TfmMultitrack::SavePass(int n) {
  if (n < 0) n = selected_;
  if (selected_ >= passCount_ || n >= passCount_) return;
  if (looping_) {
    stopRequested_ = true;
    VDCancel();
  }
  ResultKey = VDModifyStepDyn(kStoreAsWalkway, PassKeys[size_t(n)], nullptr);
  // A pass the library did not store leaves no row pointing nowhere.
  if (ResultKey <= 0) return;
  platform::db::Table& mes = data_.tMes;
  if (mes.state() != platform::db::Table::State::Insert && !NewPendingRow()) return;
  platform::db::Status written = SetAcquisitionFields(mes, ResultKey);
  if (written.ok())
    written = mes.setValues({
        {"TYPE", platform::db::Value(std::string("T"))},
        {"NOTE", platform::db::Value(ui_->ed_Note->toPlainText().toStdString())},
    });
  if (const auto status = mes.postOrCancel(written); !status.ok()) {
    ShowDatabaseFailure(config_, kMeasureNotSaved, status);
    return;
  }
  // The next pass, or the one handed back, fills a new pending row.
  NewPendingRow();
  QCoreApplication::processEvents();
}

bool TfmMultitrack::NewPendingRow() {
  platform::db::Table& mes = data_.tMes;
  platform::db::Status opened = mes.append();
  if (opened.ok()) opened = mes.setValue("FK_EXA", data_.tExa.value("PK_EXA"));
  if (opened.ok()) return true;
  ShowDatabaseFailure(config_, kMeasureNotCreated, opened);
  return false;
}

void TfmMultitrack::btnValidateClick() {
  if (selected_ >= passCount_) {
    platform::showMessage(kNoPass);
    return;
  }
  stopRequested_ = true;
  VDCancel();
  int handed = -1;
  int result = 0;
  std::vector<int> ticked;
  {
    TfmSaveMulti dialog(config_, this);
    for (int n = 0; n < TfmSaveMulti::kBoxes; ++n) dialog.SetCheckBox(n, n < passCount_, n == selected_);
    result = dialog.ShowModal(false);
    for (int n = 0; n < passCount_; ++n)
      if (dialog.IsChecked(n)) ticked.push_back(n);
  }
  if (result == TfmSaveMulti::kYes)
    handed = passCount_ - 1;
  else if (!ticked.empty())
    handed = ticked.back();
  // Nothing ticked: nothing to hand back; the window stays with its passes.
  if (handed < 0) {
    platform::showMessage(kNoPass);
    return;
  }
  if (result == TfmSaveMulti::kYes) {
    for (int p = 0; p < passCount_; ++p)
      if (p != handed) SavePass(p);
  } else if (result == TfmSaveMulti::kNo) {
    for (int p : ticked)
      if (p != handed) SavePass(p);
  }
  ResultKey = VDModifyStepDyn(kStoreAsWalkway, PassKeys[size_t(handed)], nullptr);
  done(QDialog::Accepted);
}

void TfmMultitrack::btnCloseClick() {
  if (!remote_ && !platform::askYesNo(kQuit)) return;
  stopRequested_ = true;
  ResultKey = -1;
  VDCancel();
  done(QDialog::Rejected);
  WaitPumping(kCancelPauseMs);
}

}  // namespace vard99
