// The values of the combined posture view for the current slot: posture parameters with
// their norm marks, the acquisition fields, the footprint of the current image and the
// load of each foot on both sides of the split line.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <iterator>
#include <tuple>

#include "shell/field_text.h"
#include "footprint/foot_loads.h"
#include "shell/split_line.h"
#include "shell/value_format.h"
#include "shell/posture_figures.h"
#include "posture/t_normes.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/ui_tfm_ana_kelmo.h"
#include "shell/configuration.h"
#include "measurements/t_mesures.h"
#include "vardbox.h"

namespace vard99 {

namespace {

QString Text(const std::string& format, double value) {
  return QString::fromStdString(FormatValue(format, value));
}

}  // namespace

void TfmAnaKelmo::ClearResults() {
  // Forgetting the inputs makes the next ShowPostureValues write again; otherwise the same
  // measurement would compare equal and the labels emptied here would stay blank.
  shownPosture_.reset();
  shownSlot_ = 0;
  shownKey_ = 0;
  // Takes in each line edit below this view, so a field added to the form is cleared without being
  // listed, whereas labels must be named in the lists below.
  for (QLineEdit* field : findChildren<QLineEdit*>()) field->clear();
  for (QLabel* value : {ui_->lSurface, ui_->lLongueur, ui_->lXMoyen, ui_->lYMoyen, ui_->lEcartTypeX,
                        ui_->lEcartTypeY, ui_->lLFS, ui_->lVFY, ui_->lVitMoy, ui_->lVarVit,
                        ui_->lXmoy_CG, ui_->lYmoy_CG, ui_->lSurf_CG, ui_->lLong_CG, ui_->lVitMoy_CG,
                        ui_->lAn02x_CG, ui_->lAn02y_CG, ui_->lSituation, ui_->Poids_G, ui_->Poids_D})
    value->clear();
  for (QLabel* label : {ui_->LabelSurf, ui_->LabelLong, ui_->LabelXMoy, ui_->LabelYMoy, ui_->LabelLFS,
                        ui_->LabelVFY, ui_->LabelVarVit, ui_->lSurface, ui_->lLongueur, ui_->lXMoyen,
                        ui_->lYMoyen, ui_->lLFS, ui_->lVFY, ui_->lVarVit})
    label->setToolTip(QString());
}

// Runs from the model's current slot to the controls: posture values, acquisition fields, the
// footprint of the current image, then the foot loads. An empty slot, or no loaded measurement,
// clears everything. The slot and key are noted before the values are written, since
// ForgetUnloaded later compares them with what the slot holds.
void TfmAnaKelmo::AfficheResultats() {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const int slot = m->CurrentSlot;
  const TMesureSlot& s = m->Slot(slot);
  if (m->LoadedCount == 0 || s.AcqKey <= 0) {
    ClearResults();
    return;
  }
  // Nothing of the measurement shown before stays beside this one's values.
  if (slot != shownSlot_ || s.AcqKey != shownKey_) ClearResults();
  shownSlot_ = slot;
  shownKey_ = s.AcqKey;
  ShowPostureValues(slot, s);
  ShowAcquisition(s);

  TDoraResult image;
  // The result is read only after a positive return.
  if (VDResult(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), 0, &image) > 0) {
    const std::string pressure = PressureFormat();
    SetFieldText(ui_->T_SurfaceT, Text(SurfaceFormat(), image.Surface));
    SetFieldText(ui_->T_PMax, Text(pressure, image.PMax));
    SetFieldText(ui_->T_PMoy, Text(pressure, image.PMoy));
  } else {
    // A recording without a footprint for this image has none to show.
    for (QLineEdit* field : {ui_->T_SurfaceT, ui_->T_PMax, ui_->T_PMoy}) field->clear();
  }
  // The ratio is stored in the model before the loads are computed, so that the loads and the
  // model use the same split.
  m->SplitRatio = SplitLineOf().Ratio(m->SplitRatio);
  // FootFields is filled by position, so both rows must keep the same order of controls; a swapped
  // pair would compile and show values in the wrong fields.
  const FootFields feet[] = {
      {ui_->T_GHS, ui_->T_GHP, ui_->T_GHR, ui_->T_GBS, ui_->T_GBP, ui_->T_GBR, ui_->T_GTS,
       ui_->T_GTP, ui_->Poids_G},
      {ui_->T_DHS, ui_->T_DHP, ui_->T_DHR, ui_->T_DBS, ui_->T_DBP, ui_->T_DBR, ui_->T_DTS,
       ui_->T_DTP, ui_->Poids_D}};
  // The slot's own examination: the shared cursor may stand on another one.
  ShowFootLoads(feet, s.AcqKey, s.CurrentImage, m->SplitRatio, ExaminationWeight(s.ExamKey));
}

// Compares the noted key with the one the slot holds now. If slot 2 was shown with key 17 and now
// holds 0 or 18, the values go; if it still holds 17, they stay. With nothing shown, the current
// slot is compared with key 0.
void TfmAnaKelmo::ForgetUnloaded() {
  const TMesures* m = Mesures();
  if (m == nullptr) return;
  const int slot = shownSlot_ != 0 ? shownSlot_ : m->CurrentSlot;
  if (m->LoadedCount == 0 || m->Slot(slot).AcqKey != shownKey_) ClearResults();
}

float TfmAnaKelmo::ExaminationWeight(int32_t examKey) {
  // An empty optional differs from every key, so the first call and the call after the listener's
  // reset both read the database; animation images of one examination use the stored weight.
  if (examKey != weightExam_) {
    weight_ = ExamWeight(data_, examKey);
    weightExam_ = examKey;
  }
  return weight_;
}

// Gathers the values with their units and norms, compares them with those last written and returns
// early when nothing changed, which spares the labels during an animation. Only then are texts,
// hints and colours written.
void TfmAnaKelmo::ShowPostureValues(int slot, const TMesureSlot& s) {
  const UnitLabels& u = config_.Units;
  const float* v1 = s.PostureStats.Value;
  const float* v2 = s.PostureSpectrum.Value;
  const QString percent = QStringLiteral(" %");
  const AllNormBounds& norms = norms_.Bounds(slot);
  struct Value {
    QLabel* label;
    QLabel* caption;  // the normed parameters' caption, else none
    double value;
    int decimals;
    QString unit;
    int norm;  // -1: no norm
  };
  // Each row ties a label to one element of the statistics or spectrum array; the index, the
  // decimals and the norm must be changed together. A row with a norm also needs a caption,
  // because the hint is set on both.
  const Value values[] = {
      {ui_->lSurface, ui_->LabelSurf, v1[1], 1, u.Area, kNormSurface},
      {ui_->lLongueur, ui_->LabelLong, v1[0], 1, u.Length, kNormLength},
      {ui_->lXMoyen, ui_->LabelXMoy, v1[11], 1, u.Length, kNormMeanX},
      {ui_->lYMoyen, ui_->LabelYMoy, v1[12], 1, u.Length, kNormMeanY},
      {ui_->lEcartTypeX, nullptr, v1[22], 1, u.Length, -1},
      {ui_->lEcartTypeY, nullptr, v1[23], 1, u.Length, -1},
      {ui_->lLFS, ui_->LabelLFS, v1[25], 2, QString(), kNormLfs},
      {ui_->lVFY, ui_->LabelVFY, v1[24], 2, QString(), kNormVfy},
      {ui_->lVitMoy, nullptr, v1[2], 2, u.Speed, -1},
      {ui_->lVarVit, ui_->LabelVarVit, v1[26], 2, u.Speed, kNormSpeedVariation},
      {ui_->lXmoy_CG, nullptr, v1[36], 1, u.Length, -1},
      {ui_->lYmoy_CG, nullptr, v1[37], 1, u.Length, -1},
      {ui_->lSurf_CG, nullptr, v1[39], 1, u.Area, -1},
      {ui_->lLong_CG, nullptr, v1[38], 1, u.Length, -1},
      {ui_->lVitMoy_CG, nullptr, v1[40], 2, u.Speed, -1},
      {ui_->lAn02x_CG, nullptr, v2[0], 2, QString(), -1},
      {ui_->lAn02y_CG, nullptr, v2[1], 2, QString(), -1},
  };
  PostureValuesInputs inputs{{}, u.Area, u.Length, u.Speed, norms};
  // A row added to the table does not compile until the array in PostureValuesInputs grows too;
  // without this check the loop below would write past its end.
  static_assert(std::tuple_size_v<decltype(inputs.values)> == std::size(values));
  for (size_t i = 0; i < std::size(values); ++i)
    inputs.values[i] = static_cast<float>(values[i].value);
  if (shownPosture_ == inputs) return;
  shownPosture_ = std::move(inputs);
  for (const Value& value : values) {
    QString text = QString::fromStdString(PostureFigure(value.value, value.decimals));
    if (!value.unit.isEmpty()) text += QStringLiteral(" ") + value.unit;
    // These two rows have an empty unit, so the percent sign is the only suffix they get.
    if (value.label == ui_->lAn02x_CG || value.label == ui_->lAn02y_CG) text += percent;
    SetFieldText(value.label, text);
    // Rows without a norm have a null caption and -1 as index, so they must leave the loop before
    // either is used.
    if (value.norm < 0) continue;
    const NormBounds& norm = norms[static_cast<size_t>(value.norm)];
    const QString hint = norm.Text();
    SetFieldToolTip(value.caption, hint);
    SetFieldToolTip(value.label, hint);
    // The test uses the full value, not the rounded text, so a figure that reads the same as its
    // limit can still be red.
    const bool inside = norm.Inside(static_cast<float>(value.value));
    SetFieldStyle(value.label, inside ? QStringLiteral("color: black") : QStringLiteral("color: red"));
  }
}

void TfmAnaKelmo::ShowAcquisition(const TMesureSlot& s) {
  SetFieldText(ui_->eType, QString::fromStdString(s.ProtocolCode));
  // Dividing by 1000.0 keeps the fraction: 12500 ms shows as 12.5, where a whole division would
  // give 12.
  SetFieldText(ui_->eDuration, QString::number(s.DurationMs / 1000.0));
  SetFieldText(ui_->eFrequence, QString::number(s.Frequency));
  SetFieldText(ui_->lSituation, QString::fromStdString(s.StimulationLabel));
  const QString note = QString::fromStdString(s.MeasureNoteLine);
  // Writing only a different note keeps the cursor and the undo history of the editor while the
  // same measurement is animated.
  if (ui_->ed_Note->toPlainText() != note) {
    TMesures* m = Mesures();
    // setPlainText emits textChanged just as typing does, so the flag is saved before the call and
    // put back after it. The model is used untested here because AfficheResultats has already
    // returned when there is none.
    const bool modified = m->NoteModified;
    ui_->ed_Note->setPlainText(note);
    m->NoteModified = modified;  // shown, not typed
  }
}

// Changes captions only. The posture values take up new area, length or speed labels at the next
// AfficheResultats, where the changed text makes their inputs unequal and forces a rewrite.
void TfmAnaKelmo::MajUnites() {
  const UnitLabels& u = config_.Units;
  for (QLabel* label : {ui_->lbl_edVal, ui_->lbl_T_PMax, ui_->lbl_T_PMoy}) label->setText(u.Pressure);
  ui_->lblSurfTotal->setText(u.Surface);
  const QString surface = tr("Surface (%1)").arg(u.Surface);
  for (QLabel* label : {ui_->lblHSG, ui_->lblBSG, ui_->lblTSG, ui_->lblHSD, ui_->lblBSD, ui_->lblTSD})
    label->setText(surface);
  const QString weight = tr("Poids (%1)").arg(u.Weight);
  ui_->L_poidsG->setText(weight);
  ui_->L_poidsD->setText(weight);
}

}  // namespace vard99
