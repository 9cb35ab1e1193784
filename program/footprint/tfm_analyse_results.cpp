// The result fields of the single footprint view.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "shell/field_text.h"
#include "footprint/foot_loads.h"
#include "shell/split_line.h"
#include "footprint/tfm_analyse.h"
#include "footprint/ui_tfm_analyse.h"
#include "shell/posture_figures.h"
#include "shell/value_format.h"
#include "shell/configuration.h"
#include "measurements/t_mesures.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// Pixels between the graph panel and the panel above it.
constexpr int kPanelGap = 5;

QString Text(const std::string& format, double value) {
  return QString::fromStdString(FormatValue(format, value));
}

}  // namespace

// The sweep reaches every QLineEdit below this view, whatever it shows, so a line edit added to
// the form is emptied too. The two weight fields are cleared by name.
void TfmAnalyse::ClearResults() {
  for (QLineEdit* field : findChildren<QLineEdit*>()) field->clear();
  ui_->Poids_G->clear();
  ui_->Poids_D->clear();
}

// Lays out the panels for the slot's kind, shows the note, then fills the values. Without
// measurements it returns at once and leaves the view as it stands.
void TfmAnalyse::AfficheResultats() {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const int slot = m->CurrentSlot;
  const TMesureSlot& s = m->Slot(slot);
  // Another measurement's values never stay beside this one's.
  if (slot != shownSlot_ || s.AcqKey != shownKey_) ClearResults();
  // The slot and key are remembered together, so stepping through the images of one measurement
  // does not blank its fields first.
  shownSlot_ = slot;
  shownKey_ = s.AcqKey;

  // P_Anime is hidden for a static, so the graph panel moves up under P_Centre. With the upper
  // panel at y 100 and 40 high, the graph panel goes to 145.
  const QWidget* above = s.Kind == MeasureKind::Static ? ui_->P_Centre : ui_->P_Anime;
  ui_->P_Graph->move(ui_->P_Graph->x(), above->y() + above->height() + kPanelGap);
  ui_->P_Anime->setVisible(s.Kind != MeasureKind::Static);
  ui_->P_Dora_G->setVisible(s.Kind != MeasureKind::Dynamic);
  ui_->P_Dora_D->setVisible(s.Kind != MeasureKind::Dynamic);
  ui_->P_DataPosturo->setVisible(s.Kind == MeasureKind::Posture);
  if (ui_->ed_Note->toPlainText() != QString::fromStdString(s.MeasureNoteLine)) {
    // setPlainText emits textChanged, and for a memo attached through AttachNote that raises
    // NoteModified. Without putting the flag back, ed_NoteExit would store a note nobody edited.
    const bool modified = m->NoteModified;
    ui_->ed_Note->setPlainText(QString::fromStdString(s.MeasureNoteLine));
    m->NoteModified = modified;  // shown, not typed
  }

  const std::string surface = SurfaceFormat(), pressure = PressureFormat();
  TDoraResult image;
  // Without a positive return the three fields keep their text, which can only belong to this same
  // measurement after the clearing above.
  if (VDResult(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), s.Foot, &image) > 0) {
    SetFieldText(ui_->T_SurfaceT, Text(surface, image.Surface));
    SetFieldText(ui_->T_PMax, Text(pressure, image.PMax));
    SetFieldText(ui_->T_PMoy, Text(pressure, image.PMoy));
  }
  if (s.Kind != MeasureKind::Dynamic) ShowFootResults(s);
  if (s.Kind == MeasureKind::Posture) ShowPostureResults(s);
}

// Mesures() is used untested because AfficheResultats has already returned when it is null.
void TfmAnalyse::ShowFootResults(const TMesureSlot& s) {
  TMesures* m = Mesures();
  // The ratio is written back to the shared measurements, where TfmDoraComp::FillSlot reads it for
  // its own foot tables.
  m->SplitRatio = SplitLineOf().Ratio(m->SplitRatio);
  // Left foot first, then right, each with its fields in the member order of FootFields; swapping
  // two entries would put values in the wrong fields without any error.
  const FootFields feet[] = {
      {ui_->T_GHS, ui_->T_GHP, ui_->T_GHR, ui_->T_GBS, ui_->T_GBP, ui_->T_GBR, ui_->T_GTS,
       ui_->T_GTP, ui_->Poids_G},
      {ui_->T_DHS, ui_->T_DHP, ui_->T_DHR, ui_->T_DBS, ui_->T_DBP, ui_->T_DBR, ui_->T_DTS,
       ui_->T_DTP, ui_->Poids_D}};
  ShowFootLoads(feet, s.AcqKey, s.CurrentImage, m->SplitRatio, ExamWeight(data_, s.ExamKey));
}

void TfmAnalyse::ShowPostureResults(const TMesureSlot& s) {
  const std::string format = PathFormat();
  const UnitLabels& u = config_.Units;
  const float* v = s.PostureStats.Value;
  const auto shownText = [](const std::string& f, double value) {
    return QString::fromStdString(ShownValue(f, value));
  };
  // Adds the space before the unit itself, whereas the units given to ratio bring their own.
  const auto show = [&format, &shownText](QLineEdit* field, double value, const QString& unit) {
    SetFieldText(field, shownText(format, value) + QStringLiteral(" ") + unit);
  };
  // A quotient by zero shows "#".
  const auto ratio = [&format, &shownText](QLineEdit* field, double num, double den,
                                           const QString& unit) {
    // The "#" stands without a unit. With 300 over 150 the field gets the formatted 2 followed by
    // the unit.
    SetFieldText(field, den == 0 ? QStringLiteral("#") : shownText(format, num / den) + unit);
  };
  show(ui_->edLong, v[0], u.Length);
  show(ui_->edSurf, v[1], u.Area);
  show(ui_->edVitMoy, v[2], u.Speed);
  ratio(ui_->edLS, v[0], v[1], QStringLiteral(" 1/") + u.Length);
  show(ui_->edLatVitMoy, v[3], u.Speed);
  show(ui_->edLatType, v[5], u.Length);
  show(ui_->edAntVitMoy, v[7], u.Speed);
  show(ui_->edAntType, v[9], u.Length);
  SetFieldText(ui_->edMoyX, shownText(format, v[11]));
  SetFieldText(ui_->edMoyY, shownText(format, v[12]));
  // Without this setting the five fields below are not written.
  if (!config_.ResultLight) return;
  show(ui_->edEnvArea, v[17], u.Area);
  show(ui_->edRectArea, v[15], u.Area);
  show(ui_->edRMSArea, v[16], u.Area);
  // Milliseconds become seconds in floating point: 51200 ms is 51.2 s, so a length of 512 gives
  // 10. A duration of zero shows "#".
  ratio(ui_->edLengthTime, v[0], s.DurationMs / 1000.0, QStringLiteral(" ") + u.Speed);
  ratio(ui_->edLES, v[0], v[17], QStringLiteral(" 1/") + u.Length);
}

// Rewrites captions only; the figures already in the fields are not converted here.
void TfmAnalyse::MajUnites() {
  const UnitLabels& u = config_.Units;
  for (QLabel* label : {ui_->lbl_edVal, ui_->lbl_T_PMax, ui_->lbl_T_PMoy}) label->setText(u.Pressure);
  ui_->lblSurfTotal->setText(u.Surface);
  const QString surface = tr("Surface (%1)").arg(u.Surface);
  for (QLabel* label : {ui_->lblSurfTopLeft, ui_->lblSurfBotLeft, ui_->lblSurfTotLeft,
                        ui_->lblSurfTopRight, ui_->lblSurfBotRight, ui_->lblSurfTotRight})
    label->setText(surface);
  const QString weight = tr("Poids (%1)").arg(u.Weight);
  ui_->L_poidsG->setText(weight);
  ui_->L_poidsD->setText(weight);
}

}  // namespace vard99
