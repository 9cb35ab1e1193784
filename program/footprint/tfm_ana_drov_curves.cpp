// The walkway page's force curves, their sum with the marker of the current image, and
// the results of the first three steps.
#include <QPainter>
#include <QRegion>
#include <QtMath>
#include <QTableWidget>
#include <algorithm>
#include <variant>

#include "footprint/tfm_ana_drov.h"
#include "footprint/ui_tfm_ana_drov.h"
#include "measurements/t_mesures.h"
#include "shell/app_log.h"
#include "shell/graph_chart.h"
#include "shell/foot.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr int kStepsShown = 3;
constexpr int kFootPen = 2;
constexpr int kSumPen = 1;
// The left axis stops this far above the largest value, and below zero.
constexpr double kHeadroom = 1.1;
constexpr int kMarkerArm = 10;
constexpr int kMarkerRadius = 4;

const TDrResultRec* Record(const TDrResultList& list, std::size_t index) {
  return index < list.size() ? std::get_if<TDrResultRec>(&list[index]) : nullptr;
}

}  // namespace

void TfmAnaDrov::AddSeries() {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const TMesureSlot& s = m->Slot(m->CurrentSlot);
  if (s.Kind != MeasureKind::Walkway || curvesKey_ == s.AcqKey) return;
  GraphChart* chart = ui_->Chart1;
  chart->RemoveCurves();
  uint8_t firstFoot = kLeftFoot;
  int32_t steps = 0;
  if (VDGetSummaryDRCalculation(s.AcqKey, &firstFoot, &steps) < 0) {
    firstFoot = kLeftFoot;
    WriteAppLog("404: AnaDrov fct AddSeries call VDGetSummaryDRCalculation error");
  }
  std::vector<GraphCurve*> feet;
  for (int r = 0; r < 2; ++r) {
    TDrResultList list;
    if (VDResultDR(s.AcqKey, 0, r, &list) < 0) {
      WriteAppLog("405: AnaDrov fct AddSeries call VDResultDR error");
      continue;
    }
    const bool left = (r == 0) == (firstFoot == kLeftFoot);
    GraphCurve* curve = chart->AddCurve(left ? QStringLiteral("Pied gauche") : QStringLiteral("Pied droit"));
    curve->SetColour(left ? Qt::red : Qt::green);
    curve->SetPenWidth(kFootPen);
    // Image n's record is the n-th; the last record is left out.
    std::vector<QPointF> points;
    for (std::size_t n = 1; n < list.size(); ++n)
      if (const TDrResultRec* rec = Record(list, n - 1)) points.emplace_back(static_cast<double>(n), rec->F5);
    curve->Replace(std::move(points));
    curve->SetActive(true);
    feet.push_back(curve);
  }
  if (!feet.empty()) {
    // Qt Charts has no function series: the sum is made point by point here.
    std::vector<QPointF> sum;
    double largest = 0;
    for (GraphCurve* foot : feet) {
      for (int i = 0; i < foot->Count(); ++i) {
        const QPointF& p = foot->Point(i);
        if (static_cast<std::size_t>(i) >= sum.size()) sum.emplace_back(p.x(), 0.0);
        sum[static_cast<std::size_t>(i)].ry() += p.y();
        largest = std::max(largest, p.y());
      }
    }
    for (const QPointF& p : sum) largest = std::max(largest, p.y());
    GraphCurve* total = chart->AddCurve(QStringLiteral("Somme"));
    total->SetColour(QColor(128, 0, 128));
    total->SetPenWidth(kSumPen);
    total->Replace(std::move(sum));
    total->SetActive(true);
    chart->SetRange(GraphChart::Axis::Left, -10, kHeadroom * largest);
  }
  FillResults(s.AcqKey, s.ImageCount);
  curvesKey_ = feet.empty() ? -1 : s.AcqKey;
}

void TfmAnaDrov::FillResults(int32_t key, int32_t images) {
  for (int r = 0; r < kStepsShown; ++r) {
    TDrResultList list;
    const TDrResultRec* rec = nullptr;
    if (VDResultDR(key, images, r, &list) >= 1) rec = Record(list, 0);
    const float values[] = {rec != nullptr ? rec->F0 : 0.0f, rec != nullptr ? rec->F2 : 0.0f,
                            rec != nullptr ? rec->F1 : 0.0f};
    for (int row = 0; row < 3; ++row) {
      const QString text = rec != nullptr ? QString::asprintf("%3.0f", values[row]) : QStringLiteral("0");
      ui_->sgResults->setItem(row, r + 1, new QTableWidgetItem(text));
    }
  }
}

// The point of the sum curve marked for the image; none for the last images, which the
// sum leaves out with the walk's last record.
const QPointF* TfmAnaDrov::MarkedPoint(int image) const {
  const TMesures* m = Mesures();
  const GraphChart* chart = ui_->Chart1;
  if (m == nullptr || chart->CurveCount() == 0) return nullptr;
  const GraphCurve* total = chart->Curve(chart->CurveCount() - 1);
  if (image < 1 || image > m->Slot(m->CurrentSlot).ImageCount || image - 1 >= total->Count())
    return nullptr;
  return &total->Point(image - 1);
}

QRect TfmAnaDrov::MarkerRect(int image) const {
  const QPointF* point = MarkedPoint(image);
  if (point == nullptr) return {};
  const QPointF at = ui_->Chart1->PixelOf(*point);
  // The cross's arms, and a pixel for the pen and the rounding either side.
  constexpr int kReach = kMarkerArm + 2;
  return QRect(qFloor(at.x()) - kReach, qFloor(at.y()) - kReach, 2 * kReach + 2, 2 * kReach + 2);
}

void TfmAnaDrov::MoveMarker() {
  const TMesures* m = Mesures();
  if (m == nullptr) return;
  QRegion region(MarkerRect(m->Slot(m->CurrentSlot).CurrentImage));
  region += paintedMarker_;
  ui_->Chart1->viewport()->update(region);
}

void TfmAnaDrov::Chart1AfterDraw(QPainter& painter, const QRectF& plot) {
  const TMesures* m = Mesures();
  GraphChart* chart = ui_->Chart1;
  paintedMarker_ = QRect();
  if (m == nullptr) return;
  const int i = m->Slot(m->CurrentSlot).CurrentImage;
  const QPointF* point = MarkedPoint(i);
  if (point == nullptr) return;
  const QPointF scene = chart->PixelIn(plot, *point);
  paintedMarker_ = MarkerRect(i);
  painter.save();
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(scene - QPointF(kMarkerArm, 0), scene + QPointF(kMarkerArm, 0));
  painter.drawLine(scene - QPointF(0, kMarkerArm), scene + QPointF(0, kMarkerArm));
  painter.drawEllipse(scene, kMarkerRadius, kMarkerRadius);
  painter.restore();
}

}  // namespace vard99
