// The statistics' bars in three dimensions: the chart's series, colours and marks drawn
// by Qt Data Visualization, which only this file's source sees.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace vard99 {

// What the 3D view draws: one row of bars, the series' title, a label under each bar, its
// height, its colour, and the mark over it (empty: none).
struct StatBars {
  QString title;
  QStringList categories;
  std::vector<double> values;
  std::vector<QColor> colours;  // one per bar
  QStringList marks;
  double top = 1;  // the value axis's top and marks, as on the chart
  int ticks = 2;
};

class StatBars3D : public QWidget {
 public:
  explicit StatBars3D(QWidget* parent = nullptr);
  ~StatBars3D() override;

  void SetBars(const StatBars& bars);
  // What it draws, also on a machine without OpenGL, which shows no bars.
  const StatBars& Bars() const { return bars_; }
  // The bars at `size`, for the print; null without OpenGL.
  QImage Picture(const QSize& size) const;

 private:
  struct Graph;
  Graph* graph_ = nullptr;
  StatBars bars_;
};

}  // namespace vard99
