// Turning the feet of the twelve-zone page: by the foot's axis ("Auto") or by a typed
// angle, previewed by the library; "&Ok" stores the turned copy as a new measurement of
// the examination and loads it in the current slot, "&Annuler" puts the feet back.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTime>
#include <cmath>

#include "footprint/tfm_ana_seq.h"
#include "footprint/ui_tfm_ana_seq.h"
#include "measurements/t_mesures.h"
#include "settings/acquisition_row.h"
#include "settings/tfm_options.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/foot.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/measure_kind.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace {

// The note of a turned copy names the time of the measurement it was turned from.
constexpr const char* kRotatedNote = "Mesure retournée de ";

void PressAndRun(MainButton button) {
  // A click on a button already down keeps it down and still runs its handler.
  footprint::PressMain(button);
}

}  // namespace

void TfmAnaSeq::cbRotationClick() {
  const bool on = ui_->cbRotation->isChecked();
  ui_->P_Rotate->setVisible(on);
  const TMesureSlot* s = CurrentSlot();
  if (on && s != nullptr && s->Kind != MeasureKind::Static)
    ui_->tbDora->setValue(ui_->tbDora->maximum());
  if (on) {
    PaintPage();
  } else {
    B_Cancel_RotClick();
  }
}

void TfmAnaSeq::B_RotateClick() {
  const TMesureSlot* s = CurrentSlot();
  if (s == nullptr) return;
  if (s->Foot != kLeftFoot) PressAndRun(MainButton::SequenceLeft);
  leftAngle_ = static_cast<int>(std::trunc(footprint::FootAxisAngle(Markers())));
  PressAndRun(MainButton::SequenceRight);
  rightAngle_ = static_cast<int>(std::trunc(footprint::FootAxisAngle(Markers())));
  ui_->Label1->setText(QString::asprintf("%3d ; %3d", leftAngle_, rightAngle_));
  ui_->upAngle->setValue(rightAngle_);
}

void TfmAnaSeq::eAngleChange(int angle) {
  const TMesureSlot* s = CurrentSlot();
  if (s == nullptr) return;
  // A preview in the library's working copy: the other foot is shown unturned.
  if (SeqLeftDown()) {
    VDRotateFoot(s->AcqKey, angle, 0, 0);
    leftAngle_ = angle;
  } else {
    VDRotateFoot(s->AcqKey, 0, angle, 0);
    rightAngle_ = angle;
  }
  PaintPage();
}

void TfmAnaSeq::B_Valid_RotClick() {
  TMesures* m = Mesures();
  TMesureSlot* s = CurrentSlot();
  VardApplication* app = VardApplication::Instance();
  TF_Data* data = data_ != nullptr ? data_ : app != nullptr ? app->Data() : nullptr;
  if (m == nullptr || s == nullptr) return;
  const int32_t handle = s->AcqKey;
  const int32_t key = VDRotateFoot(handle, leftAngle_, rightAngle_, 1);
  if (key > 0 && data != nullptr) {
    platform::db::Table& mes = data->tMes;
    const int32_t images = VDNbImg(handle);
    platform::db::Status written = mes.append();
    if (written.ok())
      written = mes.setValues({
          {"FK_DAT", platform::db::Value(int64_t{key})},
          {"FK_EXA", data->tExa.value("PK_EXA")},
          {"HEURE", platform::db::Value(QTime::currentTime())},
          {"FK_USE", platform::db::Value(LoggedUserKey())},
          {"DIAGONALE", platform::db::Value(true)},
          {"TYPE", platform::db::Value(StoredKind(s->Kind))},
          {"NBIMAGE", platform::db::Value(int64_t{images})},
          {"DUREE", platform::db::Value(double(VDGetTime(key, images)))},
          {"FREQUENCE", platform::db::Value(double(VDGetFreq(handle)))},
          {"NOTE", platform::db::Value(kRotatedNote + s->MeasureTime)},
          {"POST_SEQ", platform::db::Value(true)},
      });
    if (const auto status = mes.postOrCancel(written); status.ok()) {
      m->LoadSlot(m->CurrentSlot, key);
      m->RefreshView(m->CurrentView);
    } else {
      ShowDatabaseFailure(config_, kMeasureNotSaved, status);
    }
  }
  ResetAngles();
}

void TfmAnaSeq::B_Cancel_RotClick() {
  const TMesureSlot* s = CurrentSlot();
  if (s != nullptr && (leftAngle_ != 0 || rightAngle_ != 0)) {
    VDRotateFoot(s->AcqKey, 0, 0, 0);
    ResetAngles();
  }
  PaintPage();
}

void TfmAnaSeq::ResetAngles() {
  leftAngle_ = rightAngle_ = 0;
  // Back at 0 without a new preview: the library already shows the feet as they were.
  const QSignalBlocker quiet(ui_->upAngle);
  ui_->upAngle->setValue(0);
}

}  // namespace vard99
