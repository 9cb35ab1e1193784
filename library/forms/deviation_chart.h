// One chart of the live balance display: a scrolling curve of deviations on a fixed
// value axis, its two alarm limits drawn over it as red lines and moved with the mouse.
#pragma once

#include <QChartView>
#include <QColor>
#include <vector>

#include "numeric/deviation_curve.h"

class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace vardbox {

class TDeviationChart : public QChartView {
 public:
  TDeviationChart(const QString& title, QWidget* parent = nullptr);

  // `count` points of value 0.
  void SetPointCount(int count);
  // Every point back to 0.
  void ClearPoints();
  // The curve scrolls and the new value becomes its last point.
  void Push(float value);
  // The value axis from -scale/2 to +scale/2.
  void SetScale(int scale);
  // The plot's background: the alarm colour, or white.
  void ShowAlarm(bool alarm, const QColor& alarmColour);
  bool InAlarmNow() const { return InAlarm(Limits, values_.empty() ? 0.0f : values_.back()); }

  double AxisMin() const { return min_; }
  double AxisMax() const { return max_; }
  const std::vector<float>& Values() const { return values_; }
  QLineSeries* Series() const { return series_; }
  // Where a value lies on the widget (its vertical position), and the value at a position.
  int PixelOf(double value) const;
  double ValueAt(const QPoint& pos) const;

  TDeviationLimits Limits;

 protected:
  void drawForeground(QPainter* painter, const QRectF& rect) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Redraw();
  void DrawLevel(QPainter* painter, double value, const QColor& colour);

  QLineSeries* series_;
  QValueAxis* bottom_;
  QCategoryAxis* left_;
  std::vector<float> values_;
  double min_ = -2;
  double max_ = 2;
  TLimitGrip grip_ = TLimitGrip::None;
};

}  // namespace vardbox
