// The curves of up to two dynamic measurements over their images: the left foot on the
// upper chart, the right foot on the lower one.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <cmath>
#include <vector>

#include "measurements/force_percentage.h"
#include "posture/tfm_graph.h"
#include "shell/configuration.h"
#include "shell/graph_chart.h"
#include "shell/main_window_link.h"
#include "ui_tfm_graph.h"
#include "vardbox.h"

namespace vard99 {

namespace {

using Axis = GraphChart::Axis;

// Turns per-image results of the measurement library into curves of force, surface, pressure,
// speed or rotation. The selector handler clears or draws the chosen graph, then gives both charts
// common ranges, then adds reference curves where the graph has them. Measurement m takes its key
// from MeasureKeys and normally uses curve m - 1 on both charts; the combined graph instead
// spreads one measurement over three curves. The speed and rotation graphs rely on state inside
// the library, so a coordinate must be read from a measurement before its last valid images are
// asked for. Zoomed charts keep their axes throughout.
constexpr int kBothMeasures = -1;
constexpr int kBothSpeeds = 255;
constexpr int kCombined = -1;
// The speed curve: the lateral shift per contact time, scaled, then smoothed with unit gain.
constexpr double kSpeedScale = 20.0;
constexpr double kSpeedSmoothing = 3.4;

// Indexed by the quantity, 0 to 3. The macro only marks the texts for translation; tr is applied
// where they are used.
const char* const kQuantityTitles[] = {QT_TRANSLATE_NOOP("TfmGraph", "Forces"),
                                       QT_TRANSLATE_NOOP("TfmGraph", "Surfaces"),
                                       QT_TRANSLATE_NOOP("TfmGraph", "Pressions moyennes"),
                                       QT_TRANSLATE_NOOP("TfmGraph", "Pressions maximales")};

// Keeps the low 16 bits of the library's answer. Callers skip a measurement whose frequency comes
// out as 0.
int Frequency(int32_t key) {
  return VDGetFreq(key) & 0xFFFF;
}

float Lateral(int32_t key, int image, uint8_t foot) {
  float x = 0, y = 0;
  VDGetCgCoord(key, static_cast<uint16_t>(image), foot, &x, &y);
  return x;
}

}  // namespace

// The position is the image number itself, or milliseconds when time is chosen: image 50 at 100
// images per second lies at 500. Without a usable frequency it falls back on the image number,
// which also avoids a division by zero.
double TfmGraph::Abscissa(int image, int frequency) const {
  if (ui_->rbImg->isChecked() || frequency <= 0) return image;
  return image * 1000.0 / frequency;
}

void TfmGraph::AutomaticAxes() {
  for (GraphChart* chart : {ui_->grX, ui_->grY}) {
    if (chart->Zoomed()) continue;
    for (Axis axis : {Axis::Bottom, Axis::Left, Axis::Right}) chart->SetAutomatic(axis);
  }
}

// With a quantity the title reads like "Forces - Pied gauche"; an empty quantity, as the combined
// graph passes, leaves the foot alone.
void TfmGraph::SetFootTitles(const QString& quantity, bool leftOnTop) {
  const QString left = tr("Pied gauche");
  const QString right = tr("Pied droit");
  const auto title = [&quantity](const QString& foot) {
    return quantity.isEmpty() ? foot : quantity + QStringLiteral(" - ") + foot;
  };
  ui_->grX->SetTitle(title(leftOnTop ? left : right));
  ui_->grY->SetTitle(title(leftOnTop ? right : left));
  const QString bottom = ui_->rbImg->isChecked() ? tr("Images") : tr("Temps (ms)");
  ui_->grX->SetBottomTitle(bottom);
  ui_->grY->SetBottomTitle(bottom);
}

// Gives both charts the same scale so the feet can be compared by eye. It must run after the
// curves are drawn, since it reads their extents. A zoomed chart still counts in the extents but
// keeps its own ranges.
void TfmGraph::CommonRanges(bool bottomToo, bool leftBelowZero, bool rightToo) {
  GraphChart* charts[] = {ui_->grX, ui_->grY};
  const auto largest = [&charts](Axis axis) {
    double value = 0;
    bool any = false;
    for (GraphChart* chart : charts)
      if (const auto extent = chart->Extent(axis)) {
        // The first extent replaces the initial 0, so a maximum below zero is kept. The minimum
        // below starts from 0 instead and can't end up above it.
        value = any ? std::max(value, extent->max) : extent->max;
        any = true;
      }
    return value;
  };
  const auto smallest = [&charts](Axis axis) {
    double value = 0;
    for (GraphChart* chart : charts)
      if (const auto extent = chart->Extent(axis)) value = std::min(value, extent->min);
    return value;
  };
  // One unit of margin: left maxima of 40 and 62 give 63 on both charts, and a lowest value of -5
  // gives -6. Without any curve the axis runs from 0 to 1.
  const double leftMax = largest(Axis::Left) + 1;
  const double leftMin = leftBelowZero ? smallest(Axis::Left) - 1 : 0;
  const double bottomMax = largest(Axis::Bottom);
  const double rightMax = largest(Axis::Right) + 1;
  for (GraphChart* chart : charts) {
    if (chart->Zoomed()) continue;
    chart->SetRange(Axis::Left, leftMin, leftMax);
    if (bottomToo) chart->SetRange(Axis::Bottom, 0, bottomMax);
    if (rightToo) chart->SetRange(Axis::Right, 0, rightMax);
  }
}

// Works in two ways. A quantity of 0 to 3 draws one curve per shown measurement; -1 draws surface,
// mean and peak pressure of measurement `which` together, in the legend colours instead of the
// slot's.
void TfmGraph::DrawDynamicCurves(int which, int quantity) {
  ClearSeries();
  AutomaticAxes();
  const UnitLabels& units = config_.Units;
  SetFootTitles(quantity >= 0 ? tr(kQuantityTitles[quantity]) : QString());
  const QString leftTitle = quantity == 0   ? QStringLiteral("%")
                            : quantity == 1 ? units.Surface
                                            : units.Pressure;
  for (GraphChart* chart : {ui_->grX, ui_->grY}) {
    chart->SetLeftTitle(leftTitle);
    if (quantity != kCombined) continue;
    chart->ShowRightAxis(true);
    chart->SetRightTitle(units.Surface);
    // In the combined graph, curve 0 is the surface and reads on the right axis, while the two
    // pressures share the left one.
    chart->Curve(0)->SetOnRightAxis(true);
  }
  const int pressureUnit = VDGetUnitPressure();
  for (int m = 1; m <= 2; ++m) {
    const bool combined = quantity == kCombined && m == which;
    QColor colour;
    if (!combined) {
      if (quantity == kCombined || (which != kBothMeasures && which != m)) continue;
      colour = SlotColour(m);
      if (!colour.isValid()) continue;
    }
    const int32_t key = MeasureKeys[static_cast<size_t>(m - 1)];
    const int count = key != 0 ? VDNbImg(key) : 0;
    const int f = key != 0 ? Frequency(key) : 0;
    // An unset key, or a measurement without images or frequency, is passed over before its curves
    // are made active.
    if (count <= 0 || f <= 0) continue;
    for (GraphChart* chart : {ui_->grX, ui_->grY}) {
      if (combined) {
        for (int c = 0; c < 3; ++c) chart->Curve(c)->SetActive(true);
      } else {
        chart->Curve(m - 1)->SetActive(true);
      }
    }
    GraphCurve& upper = *ui_->grX->Curve(m - 1);
    GraphCurve& lower = *ui_->grY->Curve(m - 1);
    // Forces are gathered first and plotted in a second pass, because the percentage needs the
    // peak over all images of both feet.
    std::vector<float> upperForces, lowerForces;
    const QColor legend[] = {LegendColour(1), LegendColour(2), LegendColour(3)};
    for (int i = 1; i <= count; ++i) {
      TDoraResult a, b;
      VDResult(key, static_cast<uint16_t>(i), 1, &a);
      VDResult(key, static_cast<uint16_t>(i), 2, &b);
      const double x = Abscissa(i, f);
      switch (quantity) {
        case 0:
          upperForces.push_back(ZoneForce(a.Surface, a.PMoy, pressureUnit));
          lowerForces.push_back(ZoneForce(b.Surface, b.PMoy, pressureUnit));
          break;
        case 1:
          upper.Add(x, a.Surface, colour);
          lower.Add(x, b.Surface, colour);
          break;
        case 2:
          upper.Add(x, a.PMoy, colour);
          lower.Add(x, b.PMoy, colour);
          break;
        case 3:
          upper.Add(x, a.PMax, colour);
          lower.Add(x, b.PMax, colour);
          break;
        default:
          for (int c = 0; c < 3; ++c) {
            const float av[] = {a.Surface, a.PMoy, a.PMax};
            const float bv[] = {b.Surface, b.PMoy, b.PMax};
            ui_->grX->Curve(c)->Add(x, av[c], legend[c]);
            ui_->grY->Curve(c)->Add(x, bv[c], legend[c]);
          }
          break;
      }
    }
    if (quantity != 0) continue;
    // Each foot in percent of the larger peak of the two feet of this measurement.
    const float reference = vard99::ReferenceForce(upperForces, lowerForces);
    // Also kept as the current reference that the page's ReferenceForce returns. When two
    // measurements are drawn, each is scaled by its own reference and the second one's remains.
    SetCurrentReferenceForce(reference);
    for (int i = 1; i <= count; ++i) {
      const double x = Abscissa(i, f);
      upper.Add(x, ForcePercentage(upperForces[static_cast<size_t>(i - 1)], reference), colour);
      lower.Add(x, ForcePercentage(lowerForces[static_cast<size_t>(i - 1)], reference), colour);
    }
  }
}

// The curve must already hold at least two points, as the smoothing reads the last two, and the
// key must be the library's current acquisition. DrawSpeeds sees to both.
void TfmGraph::SpeedCurve(int32_t key, int frequency, uint8_t foot, GraphCurve& curve,
                          const QColor& colour) {
  const int last = VDGetLastValidImgDyn(foot);
  if (last <= 0) return;
  const double contactSeconds = static_cast<double>(last) / frequency;
  // The two starting points stand in for images 1 and 2, so the first computed speed is the shift
  // from image 2 to 3.
  for (int i = 3; i <= last; ++i) {
    const double x1 = Lateral(key, i, foot);
    const double x0 = Lateral(key, i - 1, foot);
    // The shift is divided by the whole contact time, not by the time between images. With 50
    // valid images at 100 per second the contact lasts 0.5 s, and a shift of 2 gives 2 / 0.5 * 20
    // = 80.
    const double v = (x0 - x1) / contactSeconds * kSpeedScale;
    const double p1 = curve.Point(curve.Count() - 1).y();
    const double p2 = curve.Point(curve.Count() - 2).y();
    // Each point adds to the previous one a share of the gap between the new speed and the point
    // before that. From zero, a steady speed of 80 gives about 23.5, 47.1, then 63.7.
    curve.Add(Abscissa(i, frequency), p1 + (std::abs(v) - p2) / kSpeedSmoothing, colour);
  }
}

// Calls draw for measurements 1 and 2, or just the one asked for, leaving out those that are not
// shown or have no key or frequency. The callback can therefore divide by f.
void TfmGraph::ForEachMeasure(
    int which, const std::function<void(int m, int32_t key, int f, const QColor& colour)>& draw) {
  for (int m = 1; m <= 2; ++m) {
    if (which != kBothSpeeds && which != m) continue;
    const QColor colour = SlotColour(m);
    const int32_t key = MeasureKeys[static_cast<size_t>(m - 1)];
    const int f = key != 0 ? Frequency(key) : 0;
    if (!colour.isValid() || f <= 0) continue;
    draw(m, key, f, colour);
  }
}

void TfmGraph::DrawSpeeds(int which) {
  ClearSeries();
  AutomaticAxes();
  SetFootTitles(tr("Vitesses"));
  for (GraphChart* chart : {ui_->grX, ui_->grY}) chart->SetLeftTitle(config_.Units.Speed);
  ForEachMeasure(which, [this](int m, int32_t key, int f, const QColor& colour) {
    for (GraphChart* chart : {ui_->grX, ui_->grY}) {
      GraphCurve* curve = chart->Curve(m - 1);
      curve->SetActive(true);
      // Two zero points that start the smoothing in SpeedCurve; without them it would read before
      // the beginning of the curve.
      curve->Add(0, 0, colour);
      curve->Add(1, 0, colour);
    }
    // The last valid images are those of the library's current acquisition: measure m
    // becomes the current one first.
    (void)Lateral(key, 1, 1);
    SpeedCurve(key, f, 1, *ui_->grX->Curve(m - 1), colour);
    SpeedCurve(key, f, 2, *ui_->grY->Curve(m - 1), colour);
  });
}

// Plots how far each foot has moved sideways since its first image, with the sign reversed: from a
// start of 12, a position of 14 gives -2. Every curve therefore begins at 0.
void TfmGraph::DrawRotations(int which) {
  ClearSeries();
  AutomaticAxes();
  SetFootTitles(tr("Rotations"));
  for (GraphChart* chart : {ui_->grX, ui_->grY}) chart->SetLeftTitle(config_.Units.Length);
  ForEachMeasure(which, [this](int m, int32_t key, int f, const QColor& colour) {
    ui_->grX->Curve(m - 1)->SetActive(true);
    ui_->grY->Curve(m - 1)->SetActive(true);
    // Measure m becomes the library's current acquisition before its last images are read.
    const double startLeft = Lateral(key, 1, 1);
    const double startRight = Lateral(key, 1, 2);
    const int lastLeft = VDGetLastValidImgDyn(1);
    const int lastRight = VDGetLastValidImgDyn(2);
    // The two feet have their own last valid image, so their curves may differ in length; a count
    // of 0 leaves the curve empty.
    for (int i = 1; i <= lastLeft; ++i)
      ui_->grX->Curve(m - 1)->Add(Abscissa(i, f), -(Lateral(key, i, 1) - startLeft), colour);
    for (int i = 1; i <= lastRight; ++i)
      ui_->grY->Curve(m - 1)->Add(Abscissa(i, f), -(Lateral(key, i, 2) - startRight), colour);
  });
}

// Items 0 to 3 are the single quantities, 4 speeds, 5 rotations and 6 the combined graph; without
// a choice the curves are just cleared. Called without a sender, it redraws and leaves the zoom in
// place.
void TfmGraph::rgGraphDynClick(QObject* sender) {
  ui_->lX->clear();
  ui_->lY->clear();
  if (sender == ui_->rgGraphDyn) UndoZoom();
  // The combined graph and the reference curves concern one measurement: the first while its slot
  // button is down, otherwise the second.
  const int measure = footprint::MainSlotDown(1) ? 1 : 2;
  const int item = ItemIndex(ui_->rgGraphDyn);
  if (item >= 0 && item <= 3) {
    DrawDynamicCurves(kBothMeasures, item);
  } else if (item == 4) {
    DrawSpeeds(kBothSpeeds);
  } else if (item == 5) {
    DrawRotations(kBothSpeeds);
  } else if (item == 6) {
    DrawDynamicCurves(measure, kCombined);
  } else {
    ClearSeries();
  }
  // The bottom axis is shared for speeds and rotations, the left one goes below zero for
  // rotations, and the right one is set for the combined graph. Reference curves come afterwards,
  // so they don't enter these extents.
  if (item >= 0) CommonRanges(item == 4 || item == 5, item == 5, item == 6);
  if (item >= 1 && item <= 5) DrawReferenceCurves(measure);
  // Mode 3 means a graph forced a single chart; dynamic graphs need one chart per foot, so both
  // come back.
  if (ViewMode == 3) Pop2GraphesClick();
  UpdatePanels();
}

}  // namespace vard99
