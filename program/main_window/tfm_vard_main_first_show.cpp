// TfmVardMain: the steps of its show that are not docking: the posture plate's port asked
// for once, the unit captions of the patient and examination pages, and the coupling
// files an outside program left before the start.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

#include "records/tfm_accueil.h"
#include "records/tfm_examen.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "exchange/coupling_files.h"
#include "measurements/measure_views.h"
#include "shell/named_controls.h"
#include "shell/plate_family.h"
#include "settings/tfm_options.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace {

TfmOptions* SettingsWindowAtShow() {
  return LongLived<TfmOptions>();
}

}  // namespace

void TfmVardMain::AskPosturePortAtFirstShow() {
  if (!FirstShow || config_.AcquisitionsEnabled || config_.PlateFamily != PlateFamilyCode::Posture)
    return;
  if (!ReadPosturePort(config_.ProgramFolder).empty()) return;
  // The posture plate was never given a port: the settings open where it is set.
  if (TfmOptions* options = SettingsWindowAtShow()) options->ShowModal(kOptionsCommunication);
}

void TfmVardMain::SetUnitLabels() {
  widgets_.patient.lPatKG->setText(config_.Units.Weight);
  widgets_.patient.lPatm->setText(config_.Units.Height);
  if (auto* exam = LongLived<TfmExamen>()) {
    if (auto* weight = exam->findChild<QLabel*>(QStringLiteral("lblExamPoidsUnit")))
      weight->setText(config_.Units.Weight);
    if (auto* height = exam->findChild<QLabel*>(QStringLiteral("lblExamTailleUnit")))
      height->setText(config_.Units.Height);
  }
}

void TfmVardMain::ReadCouplingFilesAtShow() {
  const TfmOptions* options = SettingsWindowAtShow();
  if (options == nullptr || data_ == nullptr || !options->Model().Values().Link) return;
  const bool found = ProcessCouplingFiles(*data_, config_, config_.LinkFolder) ||
                     ProcessCouplingFiles(*data_, config_, config_.ProgramFolder);
  if (!found) return;
  // The home page's patient button, as the user would press it.
  if (config_.PlateFamily != PlateFamilyCode::Single)
    if (auto* home = LongLived<TfmAccueil>()) home->B_AgendaClick(kPagePatient);
  LoadCurrentMeasure(1);
}

}  // namespace vard99
