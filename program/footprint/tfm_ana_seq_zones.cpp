// The twelve-zone page's markers read from the library, the zones' curves and figures,
// the table at the track bar's image and the zones shown or hidden from the legend.
#include <QLabel>
#include <QPixmap>
#include <QSlider>
#include <QTableWidget>

#include "footprint/reference_force.h"
#include "footprint/tfm_ana_seq.h"
#include "footprint/ui_tfm_ana_seq.h"
#include "measurements/force_percentage.h"
#include "measurements/t_mesures.h"
#include "platform/files.h"
#include "shell/configuration.h"
#include "shell/foot.h"
#include "shell/graph_chart.h"
#include "shell/main_window_link.h"

namespace vard99 {

namespace {

using footprint::kZones12;

// The library's axis codes of each marker read from it.
constexpr uint8_t kMedialAxis = 2, kLateralAxis = 6, kLastLine = 12, kProfileLine = 13,
                  kFirstLine = 14;
// The zone hidden from the curves shows this picture in its legend cell.
constexpr const char* kHiddenZonePicture = "pepites/0.bmp";

QColor ZoneColour(int zone) {
  const footprint::TRgb c = footprint::ZoneColors12[static_cast<size_t>(zone - 1)];
  return QColor(c.red, c.green, c.blue);
}

}  // namespace

void TfmAnaSeq::ComputeMarkers(int mode) {
  const TMesureSlot* s = CurrentSlot();
  if (!active_ || s == nullptr || s->AcqKey < 1) return;
  TAxisSet& m = Markers();
  if (mode == 0) {
    const bool left = s->Foot == kLeftFoot;
    const uint8_t codes[] = {left ? kMedialAxis : kLateralAxis, left ? kLateralAxis : kMedialAxis,
                             kLastLine, kProfileLine, kFirstLine};
    for (int n = 1; n <= 5; ++n) {
      TPoint first, second;
      // A foot without results keeps the marker where it was.
      if (VDGetAxisPoints(codes[n - 1], &first, &second) == 0) continue;
      TAxis& a = m(n);
      a.x1 = first.X;
      a.y1 = first.Y;
      a.x2 = second.X;
      a.y2 = second.Y;
    }
    for (int n : {4, 5}) m(n).hit = footprint::RowHitRect(m(n), cell_.width);
  }
  footprint::ComputeDerivedMarkers(m, mode);
}

float TfmAnaSeq::MeasurementReference(const TMesureSlot& s) {
  if (!reference_ || referenceKey_ != s.AcqKey) {
    reference_ = footprint::MeasurementReferenceForce(s.AcqKey);
    referenceKey_ = s.AcqKey;
  }
  return *reference_;
}

void TfmAnaSeq::ComputeZones() {
  if (!active_) return;
  TAxisSet& m = Markers();
  for (int n : {1, 2, 8, 9}) footprint::SetLine(m(n));
  // The percentages of this measurement, whatever the graph window drew last.
  const TMesureSlot* s = CurrentSlot();
  const float reference = s != nullptr && s->Kind == MeasureKind::Dynamic
                              ? MeasurementReference(*s)
                              : CurrentReferenceForce();
  // The charts' series are made once and refilled: making series is what costs.
  for (int q = kForce; q <= kMeanPressure; ++q) {
    GraphChart* chart = Chart(static_cast<Quantity>(q));
    if (chart->CurveCount() != kZones12) {
      chart->RemoveCurves();
      for (int zone = 1; zone <= kZones12; ++zone) chart->AddCurve(QString::number(zone));
    }
    if (chart->PenWidth() != PenWidth) chart->SetPenWidth(PenWidth);
  }
  for (int zone = 1; zone <= kZones12; ++zone) {
    footprint::TZoneFigures& z = zones_[static_cast<size_t>(zone - 1)];
    work_.clear();
    const int32_t result = VDResultZoneExt(
        m(1).slope, m(1).intercept, m(2).slope, m(2).intercept, m(8).slope, m(8).intercept,
        m(9).slope, m(9).intercept, m(5).y1, m(4).y1, m(6).y1, m(7).y1, m(3).y1, zone, &work_);
    z.computed = result > 0 && !work_.empty();
    for (auto& curve : z.curves) curve.clear();
    z.atMaximum = {};
    // Every zone keeps its series, so that series z - 1 is zone z for the report and the
    // export; a zone the library could not compute has its series empty and inactive.
    if (z.computed) {
      for (size_t i = 0; i + 1 < work_.size(); ++i) {
        const TZoneExtResultRec& r = work_[i];
        z.curves[kForce].push_back(
            ForcePercentage(ZoneForce(r.Surface, r.PMoy, pressureUnit_), reference));
        z.curves[kSurface].push_back(r.Surface);
        z.curves[kMaxPressure].push_back(r.PMax);
        z.curves[kMeanPressure].push_back(r.PMoy);
      }
      const TZoneExtResultRec& last = work_.back();
      z.atMaximum = {ZoneForce(last.Surface, last.PMoy, pressureUnit_), last.Surface, last.PMax,
                     last.PMoy};
      // Only a hidden zone's cell holds the picture; clearing an empty label still lays
      // the legend out anew.
      if (!z.shown) {
        QLabel* image = images_[static_cast<size_t>(zone - 1)];
        if (!image->pixmap().isNull()) image->clear();
      }
      z.shown = true;
    }
    for (int q = kForce; q <= kMeanPressure; ++q) {
      GraphCurve* curve = Chart(static_cast<Quantity>(q))->Curve(zone - 1);
      const std::vector<double>& values = z.curves[static_cast<size_t>(q)];
      // Filled in the room of the points a curve handed back at the last recompute.
      points_.resize(values.size());
      QPointF* point = points_.data();
      for (size_t i = 0; i < values.size(); ++i)
        point[i] = QPointF(static_cast<double>(i + 1), values[i]);
      curve->Swap(points_);
      curve->SetColour(ZoneColour(zone));
      curve->SetActive(z.computed && z.shown);
      ZoneGlobalValues[static_cast<size_t>(kZones12 * q + zone)] =
          z.atMaximum[static_cast<size_t>(q)];
    }
  }
}

void TfmAnaSeq::FillGrid() {
  const footprint::TZoneTableTexts texts =
      footprint::ZoneTableTexts(zones_, ui_->tbDora->value());
  for (int zone = 1; zone <= kZones12; ++zone)
    for (int q = 0; q < footprint::kZoneQuantities; ++q) {
      const auto& text = texts[static_cast<size_t>(zone - 1)][static_cast<size_t>(q)];
      if (text) ui_->ResGrid->item(zone, q + 1)->setText(QString::fromStdString(*text));
    }
}

void TfmAnaSeq::tbDoraChange() {
  FillGrid();
  PaintPage();
}

void TfmAnaSeq::ImageClick(int zone) {
  footprint::TZoneFigures& z = zones_[static_cast<size_t>(zone - 1)];
  QLabel* image = images_[static_cast<size_t>(zone - 1)];
  z.shown = !z.shown;
  if (z.shown) {
    image->clear();
  } else if (const auto file = platform::findFileNoCase(config_.ProgramFolder, kHiddenZonePicture)) {
    image->setPixmap(QPixmap(QString::fromStdString(file->string())));
  }
  for (int q = kForce; q <= kMeanPressure; ++q) {
    GraphChart* chart = Chart(static_cast<Quantity>(q));
    if (zone <= chart->CurveCount()) chart->Curve(zone - 1)->SetActive(z.shown && z.computed);
  }
}

}  // namespace vard99
