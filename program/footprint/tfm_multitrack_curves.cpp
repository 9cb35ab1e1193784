// The curves of the multi-pass recording: two per pass, the means of all passes, the
// typical pass chosen against their sum, and the deletion of a pass.
#include <QLegendMarker>
#include <QLineSeries>
#include <QRadioButton>

#include "footprint/pass_curves.h"
#include "footprint/tfm_multitrack.h"
#include "footprint/ui_tfm_multitrack.h"
#include "platform/paint_box.h"
#include "shell/control_tag.h"
#include "shell/graph_chart.h"

namespace vard99 {

namespace {

// One colour per pass number; the means are black.
const QColor kPassColours[TfmMultitrack::kPasses] = {Qt::red,     QColor(0, 128, 0),  Qt::blue,
                                                     QColor(128, 0, 0), QColor(255, 0, 255), QColor(128, 0, 128)};
constexpr int kPenWidth = 2;

// The legend has markers only for series the chart holds, hence the flush before the lookup. The
// curve itself stays drawn.
void HideFromLegend(GraphChart& chart, GraphCurve* curve) {
  chart.Flush();
  for (QLegendMarker* marker : chart.chart()->legend()->markers(curve->Series())) marker->setVisible(false);
}

PassQuantity Quantity(const Ui::TfmMultitrack& ui) {
  if (ui.rgParam1->isChecked()) return PassQuantity::Surface;
  if (ui.rgParam2->isChecked()) return PassQuantity::Pmax;
  if (ui.rgParam3->isChecked()) return PassQuantity::Pmoy;
  // Force covers the first button and also the case where none is checked.
  return PassQuantity::Force;
}

}  // namespace

// Must be called in pass order from 0 on an empty chart, because ChooseTypicalPass finds the
// curves by position: pass 1 gives curves 2 (left, solid) and 3 (right, dash-dot). The colour
// belongs to the slot, so a pass moved down by a deletion takes the colour of its new number.
void TfmMultitrack::AddPassCurves(int pass) {
  GraphChart& chart = *ui_->Chart;
  const PassQuantity quantity = Quantity(*ui_);
  const auto n = static_cast<size_t>(pass);
  for (const bool right : {false, true}) {
    GraphCurve* curve = chart.AddCurve(QString::number(pass + 1), GraphCurve::Kind::Line,
                                       right ? Qt::DashDotLine : Qt::SolidLine);
    curve->SetColour(kPassColours[n]);
    curve->SetPenWidth(kPenWidth);
    SetTag(curve->Series(), pass);
    curve->Series()->setName(QString::number(pass + 1));
    const PassCurve values = PassCurveOf(right ? RightPassLists[n] : LeftPassLists[n], quantity);
    for (size_t i = 0; i < values.size(); ++i) curve->Add(double(i), values[i]);
    curve->SetActive(true);
    // Both sides carry the same name, so only the left one keeps a legend entry.
    if (right) HideFromLegend(chart, curve);
  }
}

void TfmMultitrack::AddMeanCurves() {
  GraphChart& chart = *ui_->Chart;
  // The chart holds curves 2n (left) and 2n + 1 (right) of every pass.
  std::vector<PassCurve> sides[2];
  const PassQuantity quantity = Quantity(*ui_);
  for (int p = 0; p < passCount_; ++p) {
    sides[0].push_back(PassCurveOf(LeftPassLists[size_t(p)], quantity));
    sides[1].push_back(PassCurveOf(RightPassLists[size_t(p)], quantity));
  }
  PassCurve means[2];
  for (int side = 0; side < 2; ++side) {
    std::vector<const PassCurve*> curves;
    // These pointers look into sides, which must not change until the means are computed.
    for (const PassCurve& c : sides[side]) curves.push_back(&c);
    means[side] = MeanCurve(curves);
  }
  // Despite its name, this curve is the sum of the two side means, not their average.
  const PassCurve moy = SumCurve(means[1], means[0]);
  const std::pair<const char*, const PassCurve*> shown[] = {{"ave 1", &means[0]}, {"ave 2", &means[1]}, {"Moy", &moy}};
  for (const auto& [name, values] : shown) {
    GraphCurve* curve = chart.AddCurve(QString::fromLatin1(name));
    curve->SetColour(Qt::black);
    curve->SetPenWidth(kPenWidth);
    for (size_t i = 0; i < values->size(); ++i) curve->Add(double(i), (*values)[i]);
    const bool sum = values == &moy;
    // The sum is added inactive; it serves as the reference whose points ChooseTypicalPass reads
    // back.
    curve->SetActive(!sum);
    if (!sum) HideFromLegend(chart, curve);
  }
  // The sum is added last, so it has the highest index: two passes give curves 0 to 3, the side
  // means 4 and 5, and the sum 6.
  moyIndex_ = chart.CurveCount() - 1;
}

void TfmMultitrack::RebuildCurves() {
  ui_->Chart->RemoveCurves();
  // Zero means that there is no sum curve; it cannot be confused with a real one, as index 0 is
  // the left curve of the first pass.
  moyIndex_ = 0;
  for (int p = 0; p < passCount_; ++p) AddPassCurves(p);
  // Means once the chart holds more than three curves: two passes.
  if (ui_->Chart->CurveCount() > 3) AddMeanCurves();
}

// Reads the values back from the chart, so RebuildCurves must have run for the current passes and
// quantity.
void TfmMultitrack::ChooseTypicalPass() {
  if (passCount_ == 0) return;
  PassCurve moy;
  // With a single pass there is no sum, and TypicalPass receives an empty reference.
  if (moyIndex_ > 0)
    for (const QPointF& p : ui_->Chart->Curve(moyIndex_)->Points()) moy.push_back(p.y());
  std::vector<PassCurve> lefts, rights;
  for (int p = 0; p < passCount_; ++p) {
    std::vector<double> l, r;
    for (const QPointF& v : ui_->Chart->Curve(2 * p)->Points()) l.push_back(v.y());
    for (const QPointF& v : ui_->Chart->Curve(2 * p + 1)->Points()) r.push_back(v.y());
    lefts.push_back(std::move(l));
    rights.push_back(std::move(r));
  }
  const int typical = TypicalPass(moy, lefts, rights);
  // A negative result leaves the selection and its frame as they were.
  if (typical < 0) return;
  selected_ = typical;
  MoveSelector(typical);
}

// Changing the quantity chooses the typical pass anew, which can replace a pass selected by hand.
void TfmMultitrack::rgParamClick() {
  busy_ = true;
  RebuildCurves();
  ChooseTypicalPass();
  busy_ = false;
}

// Closes the gap so that passes stay contiguous from 0. Deleting pass 1 of four moves 2 to 1 and 3
// to 2, then empties slot 3 and leaves a count of three.
void TfmMultitrack::mnuDeleteClick(int tag) {
  if (tag < 0 || tag >= passCount_) return;
  busy_ = true;
  // The pass's temporary record stays in the library's step store.
  for (int p = tag; p + 1 < passCount_; ++p) {
    const auto to = size_t(p), from = size_t(p + 1);
    PassKeys[to] = PassKeys[from];
    LeftPassLists[to] = std::move(LeftPassLists[from]);
    RightPassLists[to] = std::move(RightPassLists[from]);
  }
  const auto last = size_t(passCount_ - 1);
  PassKeys[last] = 0;
  // Lists that were moved from have unspecified contents, so they are cleared explicitly. When the
  // last pass is deleted the loop does nothing and this alone empties it.
  LeftPassLists[last].clear();
  RightPassLists[last].clear();
  --passCount_;
  // Keeps the selection within range even when no typical pass is found afterwards.
  if (selected_ >= passCount_) selected_ = 0;
  RebuildCurves();
  ChooseTypicalPass();
  busy_ = false;
  DrawThumbnails();
  // Slots without a pass lose their context menu; the remaining passes keep theirs.
  for (int n = passCount_; n < kPasses; ++n) Thumbnail(n)->setContextMenuPolicy(Qt::NoContextMenu);
}

}  // namespace vard99
