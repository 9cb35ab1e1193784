// What the two charts draw over their curves: statistic and norm lines of the posture
// curves, the zero and origin lines, the band limits of a spectrum and the gait phase
// marks. Each routine paints on the painter and plot it is given, so that a report
// draws the same lines into its own picture.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <cmath>

#include "measurements/t_mesures.h"
#include "platform/canvas.h"
#include "posture/band_limits.h"
#include "posture/t_normes.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "settings/settings_model.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/number_text.h"
#include "ui_tfm_graph.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The side number picks the chart (0 is grX, 1 is grY) and also indexes the paired tables below,
// DeviationOrigin and PhaseMarks, so the two values must stay 0 and 1.
constexpr int kUpper = 0;
constexpr int kLower = 1;
// Positions in result block 1: mean, the two extremes and the standard deviation, per axis.
constexpr size_t kMean[2] = {11, 12};
// Both extremes are drawn with the same pen, so nothing here depends on which of the two is the
// larger.
constexpr size_t kExtremeA[2] = {20, 21};
constexpr size_t kExtremeB[2] = {18, 19};
constexpr size_t kDeviation[2] = {22, 23};
constexpr int kBandLimitCount = 4;
const QColor kBandColour(0, 0, 255);

// Takes a pointer to a member, so one test serves each yes/no option. Without settings it answers
// false: the optional lines stay off, and NoLigne does not hold back the rest.
bool Ticked(bool Settings::*option) {
  const Settings* settings = CurrentSettings();
  return settings != nullptr && settings->*option;
}

// The option "sens": 1 draws the lateral lines upright.
int Sens() {
  const Settings* settings = CurrentSettings();
  return settings != nullptr ? settings->sens : 0;
}

// The lines of a recording that is not coupled take the colour of the main window's first slot
// marker, whichever slot is current, and black when there is no marker.
QColor MarkerColour() {
  const auto* marker = footprint::MainSlotMarker(1);
  return marker != nullptr ? marker->palette().color(QPalette::Window) : QColor(Qt::black);
}

// The screen or print colour of a slot as a number: -1 not shown, 0 black.
int SlotColourRef(int slot, bool printing) {
  // Without the page the answer is -1, the same as for a slot that is not shown. The callers treat
  // 0 differently: the statistic lines accept it, the norm lines skip it.
  const auto* posture = LongLived<TfmAnaKelmo>();
  return posture != nullptr ? posture->CouleurMesure(slot, printing ? 1 : 0) : -1;
}

// A horizontal line across the plot at value v of the left scale, or an upright one at
// value v of the bottom scale.
void ValueLine(platform::Canvas& canvas, const GraphChart& chart, const QRectF& plot, double v,
               bool upright) {
  // QRect::bottom() is top + height - 1, so the + 1 below brings the line to the true edge: a plot
  // with top 10 and height 100 has bottom() 109, and the line ends at 110. The same holds for
  // right().
  const QRect p = plot.toRect();
  if (upright) {
    // Only the x of the converted point is used, so the 0 given for the other scale has no effect
    // on the line.
    const int x = static_cast<int>(std::lround(chart.PixelIn(plot, {v, 0}).x()));
    canvas.line(x, p.top(), x, p.bottom() + 1);
  } else {
    const int y = static_cast<int>(std::lround(chart.PixelIn(plot, {0, v}).y()));
    canvas.line(p.left(), y, p.right() + 1, y);
  }
}

}  // namespace

void TfmGraph::WireOverlays() {
  // The charts hand over the painter and plot in use at that moment; the routines below convert
  // values through that plot instead of asking the chart for its own.
  ui_->grX->SetAfterDraw(
      [this](QPainter& painter, const QRectF& plot) { grXAfterDraw(painter, plot); });
  ui_->grY->SetAfterDraw(
      [this](QPainter& painter, const QRectF& plot) { grYAfterDraw(painter, plot); });
}

void TfmGraph::grXAfterDraw(QPainter& painter, const QRectF& plot) const {
  // The sector figure goes first, so that the lines of DrawOverlay come out on top of it.
  if (ItemIndex(ui_->rgGraph) == 2) DrawSectorFigure(painter, plot);
  DrawOverlay(kUpper, painter, plot);
}

void TfmGraph::grYAfterDraw(QPainter& painter, const QRectF& plot) const {
  DrawOverlay(kLower, painter, plot);
}

void TfmGraph::DrawOverlay(int side, QPainter& painter, const QRectF& plot) const {
  // Later lines cover earlier ones: the zero, origin, band and phase lines end up over the norms,
  // and the norms over the statistics.
  DrawStatisticLines(side, painter, plot);
  DrawNormLines(side, painter, plot);
  DrawAxisLines(side, painter, plot);
}

void TfmGraph::DrawStatisticLines(int side, QPainter& painter, const QRectF& plot) const {
  const TMesures* model = Mesures();
  if (model == nullptr) return;
  // Passes when either selector stands at 0. UpdatePanels sets the selectors of the other kinds to
  // -1, so an old choice of another kind does not count here.
  if (ItemIndex(ui_->rgGraph) != 0 && ItemIndex(ui_->rgGraphPost) != 0) return;
  if (Ticked(&Settings::NoLigne)) return;
  const GraphChart& chart = side == kUpper ? *ui_->grX : *ui_->grY;
  // Only the upper chart can turn its lines upright; the lower one draws them across whatever the
  // option says.
  const bool upright = side == kUpper && Sens() == 1;
  // Every statistic is shifted by this origin before it is placed. With mean 12, deviation 3 and
  // origin 10, the mean line lies at 2 and the deviation lines at 5 and -1.
  const double origin = DeviationOrigin[side];
  const bool coupled = CurrentKind() == MeasureKind::Coupled;
  platform::Canvas canvas(painter);
  // A coupled recording draws lines for each slot that has a colour and a measurement; the other
  // kinds draw them for the current slot alone.
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    QColor colour;
    if (coupled) {
      // A black slot (0) has its lines too, though its curves are not drawn.
      const int ref = SlotColourRef(slot, Printing);
      if (ref < 0) continue;
      colour = platform::colorFromRef(static_cast<uint32_t>(ref));
    } else {
      if (slot != model->CurrentSlot) continue;
      colour = MarkerColour();
    }
    if (model->Slot(slot).AcqKey == 0) continue;
    const float* block = model->Slot(slot).PostureStats.Value;
    const double mean = block[kMean[side]];
    if (Ticked(&Settings::LigneMoy)) {
      canvas.setPen(colour, 1, Qt::DashLine);
      ValueLine(canvas, chart, plot, mean - origin, upright);
    }
    if (Ticked(&Settings::LigneMinMax)) {
      canvas.setPen(colour, 1, Qt::SolidLine);
      ValueLine(canvas, chart, plot, block[kExtremeA[side]] - origin, upright);
      ValueLine(canvas, chart, plot, block[kExtremeB[side]] - origin, upright);
    }
    if (Ticked(&Settings::LigneEType)) {
      const double deviation = block[kDeviation[side]];
      canvas.setPen(colour, 1, Qt::DashDotLine);
      ValueLine(canvas, chart, plot, mean + deviation - origin, upright);
      ValueLine(canvas, chart, plot, mean - deviation - origin, upright);
    }
  }
}

void TfmGraph::DrawNormLines(int side, QPainter& painter, const QRectF& plot) const {
  if (ItemIndex(ui_->rgGraph) != 0 || !ui_->cbNormes->isChecked() || !ui_->cbNormes->isEnabled())
    return;
  TNormes* norms = TNormes::Instance();
  const TMesures* model = Mesures();
  if (norms == nullptr || model == nullptr) return;
  const GraphChart& chart = side == kUpper ? *ui_->grX : *ui_->grY;
  const bool upright = side == kUpper && Sens() == 1;
  platform::Canvas canvas(painter);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const int ref = SlotColourRef(slot, Printing);
    // Unlike the statistic lines, a black slot (0) gets no norm lines, and neither does a slot
    // without a measurement.
    if (ref <= 0 || model->Slot(slot).AcqKey == 0) continue;
    // The norm's own read, so that the norm table's cursor stays where it is.
    const NormBounds bounds =
        norms->BoundsOfNorm(norms->NormFor(slot))[side == kUpper ? kNormMeanX : kNormMeanY];
    if (!bounds.found) continue;
    canvas.setPen(platform::colorFromRef(static_cast<uint32_t>(ref)), 1, Qt::DashDotDotLine);
    ValueLine(canvas, chart, plot, bounds.min, upright);
    ValueLine(canvas, chart, plot, bounds.max, upright);
  }
}

void TfmGraph::DrawAxisLines(int side, QPainter& painter, const QRectF& plot) const {
  const TMesures* model = Mesures();
  if (model == nullptr) return;
  const int slot = model->CurrentSlot;
  const MeasureKind kind = CurrentKind();
  if (slot < 1 || slot > kSlotCount) return;
  // Asks for the screen colour even while printing. Only -1 ends the routine, so a black slot
  // keeps its axis lines.
  if (SlotColourRef(slot, false) < 0 && kind == MeasureKind::Coupled) return;
  const GraphChart& chart = side == kUpper ? *ui_->grX : *ui_->grY;
  const int coupled = ItemIndex(ui_->rgGraph);
  const int posture = ItemIndex(ui_->rgGraphPost);
  const int sens = Sens();
  const QRect p = plot.toRect();
  const auto strictlyInside = [&plot](double at, bool upright) {
    return upright ? at > plot.left() && at < plot.right() : at > plot.top() && at < plot.bottom();
  };
  platform::Canvas canvas(painter);
  canvas.setPen(Qt::black, PenWidth, Qt::SolidLine);
  // In a coupled recording slot n has curve n - 1, so slot 3 reads curve 2; the other kinds read
  // curve 0. The curve is needed only for its first point, which places the origin line.
  const GraphCurve* curve = chart.Curve(kind == MeasureKind::Coupled ? slot - 1 : 0);

  // For coupled graph 0 the option "sens" decides which way the upper chart's zero line runs: 0
  // gives it here, 1 gives it in the vertical test further down. Graph 5 passes both tests on the
  // upper chart and so gets a cross.
  const bool horizontal = side == kUpper ? (coupled == 0 && sens == 0) || coupled == 4 ||
                                               coupled == 5 || posture == 0
                                         : coupled == 0 || coupled == 4 || posture == 0;
  if (horizontal) {
    const double y = chart.PixelIn(plot, {0, 0}).y();
    // A zero that falls on the border or outside the plot is not drawn: with the plot from 10 to
    // 110, y = 110 is left out and y = 109 is drawn.
    if (strictlyInside(y, false)) ValueLine(canvas, chart, plot, 0, false);
    if (ui_->cbOrigine->isChecked() && curve->Count() > 0) {
      // The dashed pen is for the origin line alone. It is set back to solid straight after,
      // because the vertical zero line may follow on the same canvas.
      canvas.setPen(Qt::black, PenWidth, Qt::DashLine);
      ValueLine(canvas, chart, plot, curve->Point(0).y(), false);
      canvas.setPen(Qt::black, PenWidth, Qt::SolidLine);
    }
  }
  const bool vertical =
      side == kUpper ? (coupled == 0 && sens == 1) || coupled == 1 || coupled == 5 : coupled == 1;
  if (vertical) {
    const double x = chart.PixelIn(plot, {0, 0}).x();
    if (strictlyInside(x, true)) ValueLine(canvas, chart, plot, 0, true);
    if (side == kUpper && coupled == 0 && ui_->cbOrigine->isChecked() && curve->Count() > 0) {
      canvas.setPen(Qt::black, PenWidth, Qt::DashLine);
      ValueLine(canvas, chart, plot, curve->Point(0).x(), true);
      canvas.setPen(Qt::black, PenWidth, Qt::SolidLine);
    }
  }
  if (coupled == 3) {
    QFont font = painter.font();
    font.setPointSize(8);
    font.setBold(true);
    canvas.setFont(font);
    canvas.setPen(kBandColour, PenWidth, Qt::SolidLine);
    canvas.setTextColor(kBandColour);
    const auto limits = BandLimitTexts();
    for (int n = 0; n < kBandLimitCount; ++n) {
      const std::string& text = limits[static_cast<size_t>(n)];
      // An empty text or "0" means no line for this limit. Any other text that cannot be read as a
      // number is skipped in the catch below, so one bad entry does not cost the remaining limits
      // their lines.
      if (text.empty() || text == "0") continue;
      double v = 0;
      try {
        v = SafeStrToFloat(text);
      } catch (const ConvertError&) {
        continue;
      }
      // Only x is used. The 1 is a value that a logarithmic scale can place, which 0 is not.
      const int x = static_cast<int>(std::lround(chart.PixelIn(plot, {v, 1}).x()));
      canvas.line(x, p.top(), x, p.bottom() + 1);
      // The label sits under the plot, where the clipping of the curves does not reach.
      painter.save();
      painter.setClipping(false);
      // Moving left by 3 pixels per character roughly centres the label on its line: "0.5" has
      // three characters and starts 9 pixels to the left.
      canvas.textOut(x - 3 * static_cast<int>(text.size()), p.bottom() + 6, text);
      painter.restore();
    }
  }
  if (kind == MeasureKind::Dynamic) {
    const int f = model->Slot(slot).Frequency;
    canvas.setPen(Qt::black, PenWidth, Qt::SolidLine);
    canvas.setTextColor(Qt::black);
    const auto& marks = PhaseMarks[static_cast<size_t>(side)];
    for (size_t k = 0; k < marks.size(); ++k) {
      // A mark of 0 or less gets no line, but the numbering still follows the position: marks 5,
      // 0, 12 are labelled T1 and T3.
      if (marks[k] <= 0) continue;
      const int x = static_cast<int>(std::lround(chart.PixelIn(plot, {Abscissa(marks[k], f), 0}).x()));
      canvas.line(x, p.top(), x, p.bottom() + 1);
      canvas.textOut(x + 2, p.bottom() - 14, tr("T%1").arg(k + 1).toStdString());
    }
  }
}

}  // namespace vard99
