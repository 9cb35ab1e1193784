// The graph page's launchers of the zone analyses and the synthesis windows. The
// library's gait-line and phase switches follow the main window's boxes; a launcher
// changes them for the time of its window and sets them back from those boxes.
#include "posture/tfm_graph.h"

#include <QAbstractButton>

#include "footprint/tfm_synthese.h"
#include "measurements/t_mesures.h"
#include "shell/configuration.h"
#include "shell/library_switches.h"
#include "shell/main_window_link.h"

namespace vard99 {

namespace {

// The edition whose zone analysis is the two-zone one.
constexpr uint8_t kTwoZoneEdition = 12;

void GaitLineBack() {
  LibrarySwitches::Set(LibrarySwitch::CopTrace, footprint::MainTicked("cbGaitLineD") ? 1 : 0);
}

void PhasesBack() {
  LibrarySwitches::Set(LibrarySwitch::Phases, footprint::MainTicked("cbPhase") ? 1 : 0);
}

}  // namespace

// The analysis windows are not part of the program yet: their buttons stay disabled,
// and the launchers only keep the switches as the windows will need them.
void TfmGraph::OpenZoneAnalysis() {
  LibrarySwitches::Set(LibrarySwitch::Phases, 0);
  if (config_.EditionCode != kTwoZoneEdition) {
    LibrarySwitches::Set(LibrarySwitch::CopTrace, 0);
    GaitLineBack();
  }
  PhasesBack();
}

void TfmGraph::OpenAnalysis12Zones() {
  LibrarySwitches::Set(LibrarySwitch::Phases, 0);
  PhasesBack();
}

void TfmGraph::OpenLateralAnalysis() {
  LibrarySwitches::Set(LibrarySwitch::CopTrace, 1);
  LibrarySwitches::Set(LibrarySwitch::Phases, 0);
  GaitLineBack();
  PhasesBack();
}

// A walk's step synthesis, in this page's x unit and pen width.
void TfmGraph::OpenSynthesis() {
  const TMesures* model = Mesures();
  if (model == nullptr) return;
  const TMesureSlot& s = model->Slot(model->CurrentSlot);
  if (s.Kind != MeasureKind::Walkway) return;
  TfmSynthese window(config_, *model, !control<QAbstractButton>("rbImg")->isChecked(), PenWidth, this);
  window.ShowModal(config_.ApplicationTitle + QStringLiteral(" - ") +
                   QString::fromStdString(s.PatientName + " - " + s.ExamDate + " - " + s.MeasureTime));
}

}  // namespace vard99
