/*
 * Draws a scrolling curve and lets the user drag its alarm limits. Push and the point setters
 * change the stored values, and Redraw hands the whole set to the line series. The limits are not
 * series: drawForeground paints them over the plot, so a change to them needs only a viewport
 * update. SetScale keeps the axis symmetric around 0, and its bounds also confine the dragging.
 */
#include "forms/deviation_chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>
#include <cmath>

#include "drawing/palette.h"
#include "platform/canvas.h"
#include "platform/text.h"

namespace vardbox {

namespace {

constexpr double kInitialHalfRange = 2.0;
constexpr double kWideIncrement = 0.5;
constexpr double kNarrowIncrement = 0.1;
constexpr int kNarrowScaleAtMost = 3;  // cm: up to this scale the axis steps by 0.1
constexpr const char* kAxisTitle = "cm";
const QColor kCentreLineColour = platform::colorFromRef(8421504);  // grey
const QColor kCurveColour(0, 0, 128);                             // navy

}  // namespace

TDeviationChart::TDeviationChart(const QString& title, QWidget* parent)
    : QChartView(parent),
      series_(new QLineSeries),
      bottom_(new QValueAxis),
      left_(new QCategoryAxis) {
  QChart* c = chart();
  c->setTitle(title);
  c->legend()->hide();
  c->setBackgroundBrush(platform::colorFromRef(Palette.Color(kEntryBackground)));
  const QColor text = platform::colorFromRef(Palette.Color(kEntryText));
  c->setTitleBrush(text);
  c->setPlotAreaBackgroundVisible(true);
  c->setPlotAreaBackgroundBrush(Qt::white);
  series_->setPen(QPen(kCurveColour, 1));
  c->addSeries(series_);
  // With the axis reversed, index 0 lies at the right edge and the newest value, which is the last
  // one, at the left.
  bottom_->setReverse(true);
  bottom_->setVisible(false);
  c->addAxis(bottom_, Qt::AlignBottom);
  left_->setTitleText(kAxisTitle);
  left_->setTitleBrush(text);
  left_->setLabelsBrush(text);
  left_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  c->addAxis(left_, Qt::AlignLeft);
  series_->attachAxis(bottom_);
  series_->attachAxis(left_);
  setRenderHint(QPainter::Antialiasing, false);
  min_ = -kInitialHalfRange;
  max_ = kInitialHalfRange;
  SetScale(static_cast<int>(2 * kInitialHalfRange));
}

void TDeviationChart::SetPointCount(int count) {
  values_.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
  // The upper end is at least 1, so a count of 0 or 1 does not give the axis a range of no width.
  bottom_->setRange(0, std::max(count - 1, 1));
  Redraw();
}

void TDeviationChart::ClearPoints() {
  std::fill(values_.begin(), values_.end(), 0.0f);
  Redraw();
}

void TDeviationChart::Push(float value) {
  ScrollIn(values_, value);
  Redraw();
}

void TDeviationChart::SetScale(int scale) {
  // Dividing by 2.0 keeps the half of odd scales: 3 gives -1.5 to 1.5.
  min_ = -scale / 2.0;
  max_ = scale / 2.0;
  const double step = scale > kNarrowScaleAtMost ? kWideIncrement : kNarrowIncrement;
  // Old labels go first, because a category axis refuses a label it already has.
  for (const QString& label : left_->categoriesLabels()) left_->remove(label);
  left_->setStartValue(min_);
  const char separator = platform::systemDecimalSeparator();
  // Scale 4 gives 4 / 0.5 = 8 steps and 9 labels; scale 3 gives 30 steps and 31 labels. Rounding
  // is needed because 0.1 has no exact binary form and truncation could lose the last label.
  const int steps = static_cast<int>(std::lround((max_ - min_) / step));
  for (int i = 0; i <= steps; ++i) {
    // Computed from the index rather than added up, so rounding errors do not grow along the axis.
    const double v = min_ + i * step;
    left_->append(QString::fromStdString(AxisLabel(v, separator)), v);
  }
  left_->setRange(min_, max_);
  viewport()->update();
}

void TDeviationChart::ShowAlarm(bool alarm, const QColor& alarmColour) {
  chart()->setPlotAreaBackgroundBrush(alarm ? alarmColour : QColor(Qt::white));
}

void TDeviationChart::Redraw() {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(values_.size()));
  for (std::size_t i = 0; i < values_.size(); ++i) points.append(QPointF(double(i), values_[i]));
  series_->replace(points);
}

int TDeviationChart::PixelOf(double value) const {
  // The series maps to chart coordinates, which must pass through the scene to reach widget
  // pixels; ValueAt goes the same way backwards.
  const QPointF inChart = chart()->mapToPosition(QPointF(0, value), series_);
  return mapFromScene(chart()->mapToScene(inChart)).y();
}

double TDeviationChart::ValueAt(const QPoint& pos) const {
  const QPointF inChart = chart()->mapFromScene(mapToScene(pos));
  return chart()->mapToValue(inChart, series_).y();
}

void TDeviationChart::DrawLevel(QPainter* painter, double value, const QColor& colour) {
  const QRectF area = chart()->mapRectToScene(chart()->plotArea());
  const double y = chart()->mapToScene(chart()->mapToPosition(QPointF(0, value), series_)).y();
  // Scene y grows downwards, so a level above the axis range has a y smaller than the top.
  if (y < area.top() || y > area.bottom()) return;
  painter->setPen(QPen(colour, 1));
  painter->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
}

void TDeviationChart::drawForeground(QPainter* painter, const QRectF& rect) {
  QChartView::drawForeground(painter, rect);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  // A limit of 0 is not drawn. Lower is held as a positive distance, so 1.5 is drawn at -1.5.
  if (Limits.Upper != 0) DrawLevel(painter, Limits.Upper, Qt::red);
  if (Limits.Lower != 0) DrawLevel(painter, -Limits.Lower, Qt::red);
  // The centre of the symmetric axis, where the deviation is 0.
  DrawLevel(painter, (min_ + max_) / 2, kCentreLineColour);
  painter->restore();
}

void TDeviationChart::mousePressEvent(QMouseEvent* event) {
  // The grip is chosen once, at the press, and kept until the release, so a drag cannot jump to
  // the other limit.
  grip_ = GripAt(Limits, ValueAt(event->position().toPoint()));
  QChartView::mousePressEvent(event);
}

void TDeviationChart::mouseMoveEvent(QMouseEvent* event) {
  if (grip_ != TLimitGrip::None &&
      DragLimit(Limits, grip_, ValueAt(event->position().toPoint()), min_, max_)) {
    viewport()->update();
  }
  QChartView::mouseMoveEvent(event);
}

void TDeviationChart::mouseReleaseEvent(QMouseEvent* event) {
  grip_ = TLimitGrip::None;
  QChartView::mouseReleaseEvent(event);
}

}  // namespace vardbox
