// The walkway curves: per image of each foot, the results of up to four walkway slots.
#include <QGroupBox>
#include <QLabel>
#include <variant>
#include <vector>

#include "measurements/t_mesures.h"
#include "posture/tfm_graph.h"
#include "shell/configuration.h"
#include "shell/foot.h"
#include "shell/graph_chart.h"
#include "ui_tfm_graph.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The fifth choice of rgTrack, which shows three results of the current slot together. Choices 0
// to 3 index kTrackTitles, the axis titles and the values array, so these must keep the same
// order.
constexpr int kCombinedItem = 4;
constexpr int kSurfacesItem = 1;

const char* const kTrackTitles[] = {QT_TRANSLATE_NOOP("TfmGraph", "Forces"),
                                    QT_TRANSLATE_NOOP("TfmGraph", "Surfaces"),
                                    QT_TRANSLATE_NOOP("TfmGraph", "Pressions moyennes"),
                                    QT_TRANSLATE_NOOP("TfmGraph", "Pressions maximales")};

// Keeps the list's order and passes over entries that hold another alternative of the variant.
std::vector<TDrResultRec> Records(const TDrResultList& list) {
  std::vector<TDrResultRec> records;
  for (const auto& item : list)
    if (const auto* record = std::get_if<TDrResultRec>(&item)) records.push_back(*record);
  return records;
}

}  // namespace

// Replaces each odd point by the mean of its even neighbours: 2, 9, 4, 7, 6 becomes 2, 3, 4, 5, 6.
// Even points are only read, so working in place is sound. With an even count the last point stays
// as it is, and fewer than three points change nothing.
void TfmGraph::SmoothSeries(GraphCurve& curve) {
  for (int i = 0; i < curve.Count() - 2; i += 2)
    curve.SetY(i + 1, (curve.Point(i).y() + curve.Point(i + 2).y()) / 2);
}

// Fills grX from result 0 and grY from result 1 of each walkway slot. The series are cleared
// before the first return, so no old curve remains when there is no model or choice.
void TfmGraph::DrawWalkwayCurves() {
  const int k = ItemIndex(ui_->rgTrack);
  ClearSeries();
  const TMesures* model = Mesures();
  if (model == nullptr || k < 0) return;
  const QColor legend[] = {LegendColour(1), LegendColour(2), LegendColour(3)};
  // The last record of a foot is its maximum image: not drawn.
  const auto fill = [&](const std::vector<TDrResultRec>& records, GraphChart& chart, int slot,
                        int f, const QColor& colour) {
    // Five records give four points, numbered 1 to 4 for Abscissa; an empty list gives none.
    for (int b = 1; b < static_cast<int>(records.size()); ++b) {
      const TDrResultRec& r = records[static_cast<size_t>(b - 1)];
      const double x = Abscissa(b, f);
      if (k == kCombinedItem) {
        // Here the three curves stand for results, not slots, so points from a second slot would
        // mix with them.
        if (slot != model->CurrentSlot) continue;
        chart.Curve(0)->Add(x, r.F0, legend[0]);
        chart.Curve(1)->Add(x, r.F2, legend[1]);
        chart.Curve(2)->Add(x, r.F1, legend[2]);
        continue;
      }
      // In the order of the choices: k = 1 takes F0, the surface, which is also curve 0 of the
      // combined view.
      const float values[] = {r.F5, r.F0, r.F2, r.F1};
      chart.Curve(slot - 1)->Add(x, values[k], colour);
    }
    // Done inside fill, once the points are there, so the surface curve is smoothed on both
    // charts.
    if (k == kCombinedItem && slot == model->CurrentSlot) SmoothSeries(*chart.Curve(0));
  };
  std::vector<int> drawn;
  for (int s = 1; s <= 4; ++s) {
    const TMesureSlot& slot = model->Slot(s);
    if (slot.Kind != MeasureKind::Walkway) continue;
    const QColor colour = SlotColour(s);
    const int32_t key = slot.AcqKey;
    // Only the low 16 bits are taken as the frequency; a slot where they are zero is skipped
    // below.
    const int f = key != 0 ? VDGetFreq(key) & 0xFFFF : 0;
    TDrResultList list;
    if (key == 0 || !colour.isValid() || f <= 0 || VDResultDR(key, 0, 0, &list) <= 0) continue;
    ui_->grX->Curve(s - 1)->SetActive(true);
    ui_->grY->Curve(s - 1)->SetActive(true);
    fill(Records(list), *ui_->grX, s, f, colour);
    // Emptied so that the second chart cannot receive records of the first.
    list.clear();
    if (VDResultDR(key, 0, 1, &list) > 0) fill(Records(list), *ui_->grY, s, f, colour);
    drawn.push_back(s);
  }
  if (k != kSurfacesItem) return;
  for (int s : drawn) {
    SmoothSeries(*ui_->grX->Curve(s - 1));
    SmoothSeries(*ui_->grY->Curve(s - 1));
  }
}

// Redraws for the chosen result, then sets titles and axes. Zoom is undone only when rgTrack
// itself is the sender, so other callers keep it.
void TfmGraph::rgTrackClick(QObject* sender) {
  ui_->lX->clear();
  ui_->lY->clear();
  if (sender == ui_->rgTrack) UndoZoom();
  if (ItemIndex(ui_->rgTrack) < 0) SetItemIndex(ui_->rgTrack, 0);
  AutomaticAxes();
  DrawWalkwayCurves();
  const TMesures* model = Mesures();
  uint8_t firstFoot = kLeftFoot;
  int32_t steps = 0;
  // A failed call also resets firstFoot, whatever it may have written there.
  if (model == nullptr ||
      VDGetSummaryDRCalculation(model->Slot(model->CurrentSlot).AcqKey, &firstFoot, &steps) < 0)
    firstFoot = kLeftFoot;
  const int item = ItemIndex(ui_->rgTrack);
  const UnitLabels& units = config_.Units;
  if (item < kCombinedItem) {
    SetFootTitles(tr(kTrackTitles[item]), firstFoot == kLeftFoot);
    const QString leftTitles[] = {QStringLiteral("%"), units.Surface, units.Pressure,
                                  units.Pressure};
    for (GraphChart* chart : {ui_->grX, ui_->grY}) {
      // Takes curve 0 back from the right axis, where the combined view puts it.
      chart->Curve(0)->SetOnRightAxis(false);
      chart->SetLeftTitle(leftTitles[item]);
    }
  } else {
    // The foot alone after " - ", as the combined view always titled it.
    SetFootTitles(QString(), firstFoot == kLeftFoot);
    for (GraphChart* chart : {ui_->grX, ui_->grY}) {
      chart->SetTitle(QStringLiteral(" - ") + chart->Title());
      for (int c = 0; c < 3; ++c) chart->Curve(c)->SetActive(true);
      chart->SetLeftTitle(units.Pressure);
      chart->ShowRightAxis(true);
      chart->SetRightTitle(units.Surface);
      chart->Curve(0)->SetOnRightAxis(true);
    }
  }
  // Comes after the curves have their points and their axis side.
  CommonRanges(false, false, item == kCombinedItem);
  UpdatePanels();
}

}  // namespace vard99
