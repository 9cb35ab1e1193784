// TfmVardMain: the Delete buttons of the Patient, Examen and Acquisition pages. Each
// deletion is refused while what it removes is loaded, asks first, and removes the row
// with everything that depends on it in one transaction of the data module.
#include <QWidget>

#include "platform/db/table.h"
#include "shell/configuration.h"
#include "exchange/coupling_files.h"
#include "shell/database_failure.h"
#include "exchange/partner_programs.h"
#include "main_window/patient_editing.h"
#include "main_window/patient_page_binding.h"
#include "shell/small_dialog_texts.h"
#include "measurements/t_mesures.h"
#include "shell/tf_data.h"
#include "main_window/tfm_vard_main.h"
#include "shell/window_links.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr const char* kInUse = "Cette référence est en cours d'utilisation ... Suppression impossible !";
constexpr const char* kNotFromHere = "Suppression impossible depuis le logiciel ";
constexpr const char* kExamQuestion = "Voulez-vous supprimer cet examen et les mesures associées ?";
constexpr const char* kMeasureQuestion = "Voulez-vous supprimer cette mesure ?";
// Measurements of this kind belong to another program.

// While a deletion runs the pages bound to the four tables stop following them and the
// measurement cursor shows every kind; on every way out both come back.
class DeletionScope {
 public:
  DeletionScope(TfmVardMain& window, TF_Data& data, PatientPageBinding* patientPage)
      : window_(window), data_(data), patientPage_(patientPage) {
    SetDisplays(false);
    allKinds_ = data_.tMes.clearFilter();
  }
  ~DeletionScope() {
    // A refused filter only leaves every kind listed until the cursor is filtered again;
    // nothing stored depends on it.
    (void)data_.tMes.setFilter(
        {{"TYPE", db::Condition::Op::NotEqual, db::Value(StoredKind(MeasureKind::Imported))}});
    SetDisplays(true);
  }
  DeletionScope(const DeletionScope&) = delete;
  DeletionScope& operator=(const DeletionScope&) = delete;
  // Whether the measurement cursor shows every kind: the checks below need them all.
  const db::Status& AllKinds() const { return allKinds_; }

 private:
  void SetDisplays(bool on) {
    if (patientPage_ != nullptr) patientPage_->SetFollowing(on);
    for (MainPage page : {kPagePatient, kPageExamen, kPageAcquisition})
      window_.Page(page)->setUpdatesEnabled(on);
  }

  TfmVardMain& window_;
  TF_Data& data_;
  PatientPageBinding* patientPage_;
  db::Status allKinds_;
};

bool IsOutsideKind(const db::Table& measures) {
  return KindFromStored(measures.value("TYPE").asString()) == MeasureKind::Imported;
}

}  // namespace

void TfmVardMain::B_DeleteClick(int tag) {
  if (data_ == nullptr || !mesures_) return;
  TF_Data& d = *data_;
  bool shoeSizeRecordWritten = false;
  {
    const db::Value measureKey = d.tMes.value("PK_MES");  // before the filter goes
    const DeletionScope scope(*this, d, patientPage_.get());
    const auto loadedWith = [this](auto key) {
      for (int slot = 1; slot <= kSlotCount; ++slot)
        if (mesures_->Slot(slot).AcqKey != 0 && key(mesures_->Slot(slot))) return true;
      return false;
    };
    const auto removed = [this](db::Table& table) {
      const db::Status s = table.remove();
      if (!s) ShowDatabaseFailure(config_, kRecordNotDeleted, s);
      return s.ok();
    };
    const std::string outsideTitle = kNotFromHere + config_.ApplicationTitle.toStdString();

    if (!scope.AllKinds()) {
      ShowDatabaseFailure(config_, kRecordNotDeleted, scope.AllKinds());
    } else if (tag == kDeletePatient && HasCurrentRow(d.tPat)) {
      const int64_t patient = d.tPat.value("PK_PAT").asInt64();
      if (PatientFromOutside() && !Confirm(QString::fromUtf8(kOutsidePatientQuestion))) {
        // declined: nothing deleted
      } else if (loadedWith([&](const TMesureSlot& s) { return s.PatientKey == patient; })) {
        ShowMessage(config_, kInUse);
      } else if (Confirm(PatientDeletionQuestion())) {
        if (config_.ShoeSizeCoupling)
          shoeSizeRecordWritten =
              WriteCouplingRecord(d, config_, 'S', config_.LinkFolder / kExchangeOutFile);
        removed(d.tPat);
      }
    } else if (tag == kDeleteExam && HasCurrentRow(d.tExa)) {
      const int64_t exam = d.tExa.value("PK_EXA").asInt64();
      bool outside = false;
      db::Status walked = d.tMes.first();
      for (; walked && !d.tMes.eof() && !outside; walked = d.tMes.next()) outside = IsOutsideKind(d.tMes);
      if (!walked) {
        ShowDatabaseFailure(config_, kRecordNotDeleted, walked);  // an unread measurement might be from outside
      } else if (outside) {
        ShowMessage(config_, outsideTitle);
      } else if (loadedWith([&](const TMesureSlot& s) { return s.ExamKey == exam; })) {
        ShowMessage(config_, kInUse);
      } else if (Confirm(QString::fromUtf8(kExamQuestion))) {
        // Only puts the detail cursor on a row before its examination goes.
        (void)d.tMes.first();
        removed(d.tExa);
      }
    } else if (tag == kDeleteMeasure && !measureKey.isNull() && d.tMes.locate("PK_MES", measureKey)) {
      if (IsOutsideKind(d.tMes)) {
        ShowMessage(config_, outsideTitle);
      } else if (Confirm(QString::fromUtf8(kMeasureQuestion)) &&
                 d.tMes.locate("PK_MES", measureKey) && removed(d.tMes)) {
        // The slot keeps its pictures but no longer names a row; only once the row is gone.
        for (int slot = 1; slot <= kSlotCount; ++slot)
          if (TMesureSlot& s = mesures_->Slot(slot); s.MeasureKey == measureKey.asInt64()) {
            s.MeasureKey = 0;
            break;
          }
      }
    }
  }
  if (shoeSizeRecordWritten) NotifyShoeSizeWindows();
}

}  // namespace vard99
