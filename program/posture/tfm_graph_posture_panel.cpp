// The graph page's posture value panel, its base of reference and spectrum parameters,
// and the spectral windows it opens.
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include "shell/posture_figures.h"
#include "shell/value_format.h"
#include "measurements/t_mesures.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "posture/tfm_infos_fft.h"
#include "posture/tfm_pics_fft.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "ui_tfm_graph.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr int kGraphBases = 5;  // the posture view's bases, the plate's centre included

}  // namespace

// Fills the value panel from the statistics already stored in the current slot. Nothing is
// computed here except the ratio at the end, so VDCalculPost must have run for the slot after a
// change of base.
void TfmGraph::ShowPostureValues() {
  const TMesures* model = Mesures();
  if (model == nullptr) return;
  const float* block = model->Slot(model->CurrentSlot).PostureStats.Value;
  const std::string format = PathFormat();
  const auto show = [this, &format](const char* name, double value) {
    if (auto* field = control<QLineEdit>(name))
      field->setText(QString::fromStdString(ShownValue(format, value)));
  };
  // Pairs each field with its place in the statistics block. Some values appear under two names,
  // such as index 3 in eVitMoyX and edLatVitMoy, so a changed index must be changed in both.
  const struct {
    const char* name;
    int index;
  } fields[] = {{"eEtdX", 6},     {"eEcartX", 5},     {"eVitMoyX", 3},    {"eEtdY", 10},
                {"eEcartY", 9},   {"eVitMoyY", 7},    {"edLong", 0},      {"EdSurf", 1},
                {"edVitMoy", 2},  {"edLatVitMoy", 3}, {"edAntVitMoy", 7}, {"edLatType", 5},
                {"edAntType", 9}, {"edMoyX", 11},     {"edMoyY", 12}};
  for (const auto& f : fields) show(f.name, block[f.index]);
  // A path without surface has no length-to-surface ratio.
  if (block[1] == 0) {
    ui_->edLS->setText(QStringLiteral("#"));
  } else {
    // A length of 450 over a surface of 300 shows 1.5.
    show("edLS", static_cast<double>(block[0]) / block[1]);
  }
}

// Takes over a base chosen elsewhere. A base of 5 or more is kept in GraphBase though the list
// cannot show it: the list is set to -1, and cbBaseGraphChange leaves GraphBase alone for a
// negative index.
void TfmGraph::TakeBase(int base) {
  if (base < 0) return;
  GraphBase = static_cast<uint8_t>(base);
  // The graph's list holds the posture view's bases: it shows the one chosen there.
  ui_->cbBaseGraph->setCurrentIndex(base < kGraphBases ? base : -1);
}

int TfmGraph::BaseIndex() const {
  return ui_->cbBaseGraph->currentIndex();
}

void TfmGraph::cbBaseGraphChange() {
  if (ui_->cbBaseGraph->currentIndex() >= 0)
    GraphBase = static_cast<uint8_t>(ui_->cbBaseGraph->currentIndex());
  TMesures* model = Mesures();
  VDManageGlobalFoot(0);
  if (model != nullptr)
    for (int n = 1; n <= kSlotCount; ++n) {
      // The stored figures depend on the base, so each slot is computed again before the redraw
      // below.
      TMesureSlot& s = model->Slot(n);
      VDCalculPost(s.PostureKey, GraphBase, &s.PostureStats, &s.PostureSpectrum);
    }
  if (auto* posture = LongLived<TfmAnaKelmo>())
    NamedControlOf<QComboBox>(posture, "cbBaseAna")->setCurrentIndex(GraphBase);
  rgGraphClick();
}

void TfmGraph::cbTypeChange() {
  const int kind = ui_->cbType->currentIndex();
  const int window = ui_->cbFenetre->currentIndex();
  for (QWidget* spectral : {static_cast<QWidget*>(LongLived<TfmInfosFFT>()),
                            static_cast<QWidget*>(LongLived<TfmPicsFFT>())}) {
    if (spectral == nullptr) continue;
    for (const auto& [name, index] : {std::pair{"cbType", kind}, std::pair{"cbFenetre", window}}) {
      auto* list = spectral->findChild<QComboBox*>(name);
      if (list == nullptr) continue;
      // The signals are held back so that setting the list does not set off the window's own
      // change handling.
      const QSignalBlocker quiet(list);
      list->setCurrentIndex(index);
    }
  }
  ClearSeries();
  DrawFFT(255, kind, window);
  // DrawFFT returns before it sets these parameters when no measurement is loaded, so they are set
  // here too, ahead of the recalculation.
  VDSetParamFFT(kind, window);
  if (TMesures* model = Mesures())
    for (int n = 1; n <= kSlotCount; ++n) {
      TMesureSlot& s = model->Slot(n);
      VDCalculPost(s.PostureKey, GraphBase, &s.PostureStats, &s.PostureSpectrum);
    }
  // The spectral windows are refreshed after the slots are recomputed, and only if visible.
  if (auto* bands = LongLived<TfmInfosFFT>(); bands != nullptr && bands->isVisible())
    bands->RefreshSlots();
  if (auto* peaks = LongLived<TfmPicsFFT>(); peaks != nullptr && peaks->isVisible())
    peaks->RefreshSlots();
}

void TfmGraph::ShowInfosFFT() {
  if (auto* bands = LongLived<TfmInfosFFT>()) bands->exec();
}

void TfmGraph::ShowPicsFFT() {
  if (auto* peaks = LongLived<TfmPicsFFT>()) peaks->exec();
}

void TfmGraph::SyncFFTTables() {
  // The band tables need a coupled recording, the spectrum item and the main window's button
  // pressed, all three together.
  const bool shown = CurrentKind() == MeasureKind::Coupled && ItemIndex(ui_->rgGraph) == 3 &&
                     footprint::MainDown(MainButton::SpectrumTables);
  for (const char* name : {"sgFFT_X", "sgFFT_Y"}) findChild<QTableWidget*>(name)->setVisible(shown);
}

}  // namespace vard99
