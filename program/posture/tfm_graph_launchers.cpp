// The graph page's launchers of the zone analyses and the synthesis windows. The
// library's gait-line and phase switches follow the main window's boxes; a launcher
// changes them for the time of its window and sets them back from those boxes.
#include "posture/tfm_graph.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLayout>
#include <QRadioButton>

#include "footprint/tfm_ana_lateral.h"
#include "footprint/tfm_ana_seq.h"
#include "footprint/tfm_dyn2_zones.h"
#include "footprint/tfm_graph_dyn_lr.h"
#include "footprint/tfm_synthese.h"
#include "footprint/tfrm_anal12_zone.h"
#include "footprint/tfrm_anal_zone.h"
#include "measurements/t_mesures.h"
#include "shell/configuration.h"
#include "shell/library_switches.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"

namespace vard99 {

namespace {

// The edition whose zone analysis is the two-zone one.
constexpr uint8_t kTwoZoneEdition = 12;

void GaitLineBack() {
  LibrarySwitches::Set(LibrarySwitch::CopTrace,
                       footprint::GaitLineShown(footprint::LineBoxes::Dynamic) ? 1 : 0);
}

void PhasesBack() {
  LibrarySwitches::Set(LibrarySwitch::Phases, footprint::MainDown(MainButton::Phase) ? 1 : 0);
}

}  // namespace

// The seven-zone analysis, or the two-zone one for its edition, modal, with the gait
// phases off while it is open.
void TfmGraph::OpenZoneAnalysis() {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const TMesureSlot& s = m->Slot(m->CurrentSlot);
  const QString caption =
      QString::fromStdString(s.PatientName + " - " + s.ExamDate + " - " + s.MeasureTime);
  LibrarySwitches::Set(LibrarySwitch::Phases, 0);
  if (config_.EditionCode == kTwoZoneEdition) {
    auto* twoZones = new TfmDyn2Zones(config_, *m, PenWidth, window());
    twoZones->ShowModal(config_.ApplicationTitle + QStringLiteral(" - ") + caption);
  } else {
    LibrarySwitches::Set(LibrarySwitch::CopTrace, 0);
    {
      TfrmAnalZone zones(config_, *m, PenWidth, caption, window());
      zones.exec();
    }
    GaitLineBack();
  }
  PhasesBack();
}

// The twelve-zone page lent to its modal frame, the gait phases off meanwhile; then the
// page goes back to "Séquentielle" as it was.
void TfmGraph::OpenAnalysis12Zones() {
  LibrarySwitches::Set(LibrarySwitch::Phases, 0);
  struct PhasesBackAtEnd {
    ~PhasesBackAtEnd() { PhasesBack(); }
  } back;
  TfmAnaSeq* page = LongLived<TfmAnaSeq>();
  if (page == nullptr) return;
  std::unique_ptr<TfrmAnal12Zone> own;
  TfrmAnal12Zone* frame = LongLived<TfrmAnal12Zone>();
  if (frame == nullptr) {
    own = std::make_unique<TfrmAnal12Zone>(config_, window());
    frame = own.get();
  }
  if (footprint::MainDown(MainButton::LeftFoot) || footprint::MainDown(MainButton::Twice))
    NamedControlOf<QAbstractButton>(frame, "B_LeftFoot")->setChecked(true);
  page->PenWidth = PenWidth;
  QWidget* home = page->parentWidget();
  auto* rotation = NamedControlOf<QWidget>(page, "cbRotation");
  const bool rotationShown = !rotation->isHidden();
  page->hide();
  frame->Lend(page);
  page->show();
  rotation->hide();
  frame->exec();
  frame->Lend(nullptr);
  page->setParent(home);
  if (home != nullptr && home->layout() != nullptr) home->layout()->addWidget(page);
  page->show();
  rotation->setVisible(rotationShown);
}

void TfmGraph::OpenLateralAnalysis() {
  LibrarySwitches::Set(LibrarySwitch::CopTrace, 1);
  LibrarySwitches::Set(LibrarySwitch::Phases, 0);
  // The switches come back from the main window's boxes however the window ends.
  struct SwitchesBack {
    ~SwitchesBack() {
      GaitLineBack();
      PhasesBack();
    }
  } back;
  if (TMesures* model = Mesures()) {
    TfmAnaLateral lateral(config_, *model, {MeasureKeys, PenWidth}, this);
    lateral.ShowModal();
  }
}

// The walkway's step synthesis, or the left and right curves of another measurement, in
// this page's x unit and pen width.
void TfmGraph::OpenSynthesis() {
  TMesures* model = Mesures();
  if (model == nullptr) return;
  const TMesureSlot& s = model->Slot(model->CurrentSlot);
  const QString caption = config_.ApplicationTitle + QStringLiteral(" - ") +
                          QString::fromStdString(s.PatientName + " - " + s.ExamDate + " - " + s.MeasureTime);
  if (s.Kind == MeasureKind::Walkway) {
    TfmSynthese window(config_, *model, !control<QAbstractButton>("rbImg")->isChecked(), PenWidth, this);
    window.ShowModal(caption);
    return;
  }
  TfmGraphDynLR curves(config_, *model, {PenWidth, control<QRadioButton>("rbImg")->isChecked()}, this);
  curves.ShowModal(caption);
}

}  // namespace vard99
