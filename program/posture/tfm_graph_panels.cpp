// What the graph page shows for the current kind: its controls, the measure buttons of
// the main window's graph page, the series colours and the clearing before each graph.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>

#include "measurements/t_mesures.h"
#include "platform/canvas.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "settings/settings_model.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "ui_tfm_graph.h"

namespace vard99 {

namespace {

// Each chart's first 2 * 4 = 8 curves hold the measurements' data; the curves from index 8 on are
// the references, which ClearSeries only switches on or off.
constexpr int kCurvesPerChart = 4;
constexpr int kSlotButtons = 4;

}  // namespace

// Without a model the kind is Static, which UpdatePanels and RedrawCurrentKind handle with the
// posture selector.
MeasureKind TfmGraph::CurrentKind() const {
  const TMesures* model = Mesures();
  if (model == nullptr) return MeasureKind::Static;
  return model->Slot(model->CurrentSlot).Kind;
}

// Gives an invalid QColor both for a slot that is not shown (-1) and for a black one (0), so a
// caller has to test isValid() before painting with it.
QColor TfmGraph::SlotColour(int n) const {
  const auto* posture = LongLived<TfmAnaKelmo>();
  if (posture == nullptr) return {};
  const int colour = posture->CouleurMesure(n, Printing ? 1 : 0);
  if (colour <= 0) return {};
  return platform::colorFromRef(static_cast<uint32_t>(colour));
}

// The colour is read from the legend's sample frame, so legend and drawing cannot differ. The
// frame is used without a test, so n must be the number of an existing P_Leg_ frame.
QColor TfmGraph::LegendColour(int n) const {
  const auto* sample = control<QFrame>(QStringLiteral("P_Leg_%1").arg(n).toLatin1().constData());
  return sample->palette().color(QPalette::Window);
}

// Brings both charts to a neutral state before a graph is drawn: data curves empty and inactive,
// scales linear, right axis gone. Without it, the axis settings of one graph would carry over into
// the next.
void TfmGraph::ClearSeries() {
  const int dyn = ItemIndex(ui_->rgGraphDyn);
  // The same range, 1 to 5, in which UpdatePanels shows P_Ref; outside it the reference curves go
  // off even if the box is still ticked.
  const bool references = dyn >= 1 && dyn <= 5 && ui_->cbRef->isChecked();
  for (GraphChart* chart : {ui_->grX, ui_->grY}) {
    for (int i = 0; i < 2 * kCurvesPerChart; ++i) {
      GraphCurve* curve = chart->Curve(i);
      curve->Clear();
      curve->SetActive(false);
    }
    chart->SetLogarithmic(false);
    chart->Curve(0)->SetOnRightAxis(false);
    chart->ShowRightAxis(false);
    // The reference curves keep their points here; only their visibility follows the box.
    for (int i = 2 * kCurvesPerChart; i < chart->CurveCount(); ++i)
      chart->Curve(i)->SetActive(references);
  }
  ui_->grX->ShowAxes(true);
  sectorShown_ = false;
}

void TfmGraph::ClearGraphChoice() {
  // The choice has to be gone before the click routine runs, since that routine then works with no
  // graph selected.
  SetItemIndex(ui_->rgGraph, -1);
  rgGraphClick();
}

void TfmGraph::SetSeriesColours() {
  const Settings* settings = CurrentSettings();
  for (int n = 1; n <= kCurvesPerChart; ++n) {
    if (settings != nullptr) {
      const auto& lines = Printing ? settings->siLigne : settings->shLigne;
      // The settings hold one list of line colours for the screen and one for print. Without
      // settings the upper chart keeps the colours it has.
      ui_->grX->Curve(n - 1)->SetColour(lines[static_cast<size_t>(n - 1)]);
    }
    // The lower chart copies from the upper one, so a slot has the same colour in both, with or
    // without settings.
    ui_->grY->Curve(n - 1)->SetColour(ui_->grX->Curve(n - 1)->Colour());
  }
  ui_->grX->SetPaperLook(Printing);
  ui_->grY->SetPaperLook(Printing);
}

// Starts from nothing: keys at 0 and all four buttons and markers hidden, then only what the
// current kind needs is shown. The early return without a model therefore leaves no button or key
// of an earlier measurement behind.
void TfmGraph::UpdateMeasureButtons() {
  const TMesures* model = Mesures();
  MeasureKeys = {0, 0};
  QAbstractButton* buttons[kSlotButtons] = {};
  QWidget* markers[kSlotButtons] = {};
  for (int n = 1; n <= kSlotButtons; ++n) {
    buttons[n - 1] = footprint::MainSlotButton(n);
    markers[n - 1] = footprint::MainSlotMarker(n);
    for (QWidget* w : {static_cast<QWidget*>(buttons[n - 1]), markers[n - 1]})
      if (w != nullptr) w->hide();
  }
  if (model == nullptr) return;
  // Button and slot are numbered separately because they differ for two-feet measurements, where
  // button 2 stands for slot 3.
  const auto show = [&](int button, int slot) {
    const TMesureSlot& s = model->Slot(slot);
    const QString hint =
        QString::fromStdString(s.PatientName + " - " + s.ExamDate + " - " + s.MeasureTime);
    for (QWidget* w : {static_cast<QWidget*>(buttons[button - 1]), markers[button - 1]}) {
      if (w == nullptr) continue;
      w->setToolTip(hint);
      w->show();
    }
  };
  int chosen = 0;
  const MeasureKind kind = model->Slot(model->CurrentSlot).Kind;
  if (kind == MeasureKind::Walkway) {
    for (int n = 1; n <= kSlotButtons; ++n) {
      if (model->Slot(n).Kind != MeasureKind::Walkway) continue;
      show(n, n);
      // There are only two keys, so walkway slots 3 and 4 get a button but no key. The lateral
      // analysis window receives these keys.
      if (n <= 2) MeasureKeys[static_cast<size_t>(n - 1)] = model->Slot(n).AcqKey;
    }
    chosen = model->CurrentSlot;
  } else if (kind == MeasureKind::Dynamic) {
    // A two-feet measurement takes the slot pair 1/2 or 3/4: measure m is slot 2m - 1.
    for (int m = 1; m <= 2; ++m) {
      // Measure 1 is looked up in slot 1 and measure 2 in slot 3; slots 2 and 4 get no button of
      // their own.
      const int slot = 2 * m - 1;
      if (model->Slot(slot).Kind != MeasureKind::Dynamic) continue;
      show(m, slot);
      MeasureKeys[static_cast<size_t>(m - 1)] = model->Slot(slot).AcqKey;
    }
    // Either slot of a pair selects its measure: current slot 1 or 2 checks button 1, slot 3 or 4
    // checks button 2.
    chosen = model->CurrentSlot <= 2 ? 1 : 2;
  }
  // For the remaining kinds chosen is still 0, so nothing is checked and the buttons stay hidden.
  if (chosen >= 1 && chosen <= kSlotButtons) {
    if (buttons[chosen - 1] != nullptr) buttons[chosen - 1]->setChecked(true);
    if (markers[chosen - 1] != nullptr) markers[chosen - 1]->show();
  }
}

void TfmGraph::UpdatePanels() {
  const MeasureKind k = CurrentKind();
  // 1. The other kinds' selectors lose their choice.
  QGroupBox* const own = k == MeasureKind::Coupled   ? ui_->rgGraph
                         : k == MeasureKind::Dynamic ? ui_->rgGraphDyn
                         : k == MeasureKind::Walkway ? ui_->rgTrack
                                                     : ui_->rgGraphPost;
  // This must come before the indices are read. With the foreign selectors at -1, tests such as
  // coupled == 0 further down are false for another kind even where they do not check the kind.
  for (QGroupBox* selector : {ui_->rgGraph, ui_->rgGraphPost, ui_->rgGraphDyn, ui_->rgTrack})
    if (selector != own) SetItemIndex(selector, -1);
  const int dyn = ItemIndex(ui_->rgGraphDyn);
  // 2. Dynamic selector and phases.
  ui_->rgGraphDyn->setVisible(k == MeasureKind::Dynamic);
  ui_->P_Phases->setVisible(k == MeasureKind::Dynamic);
  ui_->P_Ref->setVisible(k == MeasureKind::Dynamic && dyn >= 1 && dyn <= 5);
  // 3. The time caption.
  ui_->rbTps->setText(k == MeasureKind::Dynamic || k == MeasureKind::Walkway ? tr("Temps (ms)")
                                                                             : tr("Temps (s)"));
  // 4. The dynamic value column.
  const bool dynamicColumn = k == MeasureKind::Dynamic || k == MeasureKind::Walkway;
  ui_->P_DataDyn->setVisible(dynamicColumn);
  if (dynamicColumn) {
    // For a walkway dyn is -1, so the legend is hidden here; step 8 then decides it again from the
    // walkway's own selector. The two steps must keep this order.
    ui_->P_Legende->setVisible(dyn == 6);
    DrawPhases();
  }
  // 5. Posture recordings: their selector and value column.
  const int posture = ItemIndex(ui_->rgGraphPost);
  const bool postureKind = k == MeasureKind::Posture;
  ui_->rgGraphPost->setVisible(postureKind);
  ui_->P_DataPosturo->setVisible(postureKind);
  if (postureKind) {
    ui_->P_LatLat->setVisible(posture == 0);
    ui_->P_AntPost->setVisible(posture == 0);
    ui_->P_Ins->setVisible(posture == 1);
    ShowPostureValues();
  }
  // 6. Coupled recordings: their selector and the options of each graph.
  const int coupled = ItemIndex(ui_->rgGraph);
  ui_->rgGraph->setVisible(k == MeasureKind::Coupled);
  ui_->P_KelmoGraph->setVisible(k == MeasureKind::Coupled);
  ui_->P_FFT->setVisible(k == MeasureKind::Coupled && coupled == 3);
  ui_->P_Histo->setVisible(k == MeasureKind::Coupled && coupled == 1);
  ui_->P_Base->setVisible(k == MeasureKind::Coupled && (coupled == 0 || coupled == 1));
  const bool tables = k == MeasureKind::Coupled && coupled == 3 &&
                      footprint::MainDown(MainButton::SpectrumTables);
  for (const char* name : {"sgFFT_X", "sgFFT_Y"})
    findChild<QTableWidget*>(name)->setVisible(tables);
  // 7. The coupled tool-bar of the main window: the spectral windows for a spectrum.
  if (QWidget* toolbar = footprint::MainBarOf(MainBar::PostureGraph);
      toolbar != nullptr && toolbar->isVisibleTo(toolbar->window())) {
    // The buttons are touched only while the tool-bar is shown. Spectrum and Peaks need graph 3
    // and a loaded measurement, the tables button only graph 3.
    const TMesures* model = Mesures();
    const bool spectrum = coupled == 3 && model != nullptr && model->LoadedCount > 0;
    for (const MainButton button : {MainButton::Spectrum, MainButton::Peaks})
      footprint::EnableMain(button, spectrum);
    footprint::EnableMain(MainButton::SpectrumTables, coupled == 3);
  }
  // 8. The walkway selector.
  ui_->rgTrack->setVisible(k == MeasureKind::Walkway);
  if (k == MeasureKind::Walkway) ui_->P_Legende->setVisible(ItemIndex(ui_->rgTrack) == 4);
  ui_->P_DynG->setVisible(k != MeasureKind::Walkway);
  ui_->P_DynD->setVisible(k != MeasureKind::Walkway);
  // 9. The abscissa choice.
  ui_->P_Abscisses->setVisible(k == MeasureKind::Dynamic || k == MeasureKind::Posture ||
                               k == MeasureKind::Walkway ||
                               (k == MeasureKind::Coupled && coupled == 0));
  // 10. Options by graph.
  ui_->cbOrigine->setEnabled(coupled == 0 || coupled == 4 || coupled == 5);
  ui_->cbNormes->setEnabled(coupled == 0);
  const bool marks = !(k == MeasureKind::Coupled && coupled == 2);
  ui_->cbLib->setEnabled(marks);
  ui_->cb3D->setEnabled(marks);
  // Disabling alone would leave the tick in force, so it is removed for coupled graph 2. It does
  // not come back by itself when another graph is chosen.
  if (!ui_->cb3D->isEnabled()) ui_->cb3D->setChecked(false);
  // The panels shown and hidden above change the room left for the charts, so the layout is redone
  // last, once created_ is set.
  if (created_) FormResize();
}

// Calls the click routine of the kind's own selector directly, so the present choice is drawn
// again without a change of index. Static recordings share the posture branch, as they do in
// UpdatePanels.
void TfmGraph::RedrawCurrentKind() {
  switch (CurrentKind()) {
    case MeasureKind::Coupled:
      rgGraphClick(ui_->rgGraph);
      break;
    case MeasureKind::Dynamic:
      rgGraphDynClick(ui_->rgGraphDyn);
      break;
    case MeasureKind::Walkway:
      rgTrackClick(ui_->rgTrack);
      break;
    default:
      rgGraphPostClick(ui_->rgGraphPost);
      break;
  }
}

}  // namespace vard99
