// The left and right value axes of a chart, drawn by the chart itself rather than by Qt
// Charts: Qt Charts lays every tick label out again as rich text at each new range, which
// costs a chart whose range follows a mouse drag more than the drag's own work. The Qt
// Charts axes stay, hidden, as the charts' ranges and the holders of the theme's pens and
// fonts; the drawing puts the grid, line, ticks, labels and title where Qt Charts would.
// The ranges and steps drawn are kept here: a chart whose series carry no points (it draws
// its curves itself) need not hand them to Qt Charts, whose every series on the axis takes
// a new domain at each new range.
// The chart's title is drawn here too: Qt Charts centres its own between the margins that
// make the room for these axes, not over the chart.
#pragma once

#include <QFont>
#include <QHash>
#include <QMetaObject>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

class QChart;
class QGraphicsItem;
class QPainter;
class QValueAxis;

namespace vard99 {

class GraphValueAxes {
 public:
  // The two axes must be hidden on the chart and stay its axes while this lives.
  GraphValueAxes(QChart* chart, QValueAxis* left, QValueAxis* right);
  GraphValueAxes(const GraphValueAxes&) = delete;
  GraphValueAxes& operator=(const GraphValueAxes&) = delete;
  ~GraphValueAxes();

  // The range and step of labels of an axis as drawn; labels stand on multiples of the
  // step from the anchor.
  struct Scale {
    double min = 0, max = 0, step = 0, anchor = 0;
    bool operator==(const Scale&) const = default;
  };
  // The scale a Qt Charts axis holds.
  static Scale AxisScale(const QValueAxis& axis);
  // A new scale is drawn, with the room its labels take (Changed).
  void SetScale(bool right, const Scale& scale);
  const Scale& ScaleOf(bool right) const { return scales_[right ? 1 : 0]; }

  void SetTitle(const QString& title);
  const QString& Title() const { return title_; }
  void SetShown(bool right, bool on);
  bool Shown(bool right) const { return shown_[right ? 1 : 0]; }

  // After a new range, step, title or side shown: the room around the plot follows the
  // labels' width, and the axes are drawn again.
  void Changed();
  // After the chart laid itself out: the room it leaves the bottom axis's labels counts.
  void LaidOut();
  // The room asked after a layout taken at once, before a paint or a reading of the plot.
  void Settle();

  // The values of the labels of an axis: the multiples of its step from its anchor within
  // its range.
  static std::vector<double> TickValues(const QValueAxis& axis);
  static std::vector<double> TickValues(const Scale& scale);
  static QString LabelText(const QValueAxis& axis, double value);

 private:
  class Layer;
  struct TextSizes {
    QFont font;
    double height = 0;  // of a line of text as Qt Charts sets it
    double ellipsis = 0;
    QHash<QString, double> widths;
    // The widths of labels by value, in the format they were written in: the room beside
    // the plot is measured again at every new range.
    QString format;
    QHash<double, double> labelWidths;
  };

  const QValueAxis* Axis(int side) const { return side == 0 ? left_ : right_; }
  double TextWidth(TextSizes& sizes, const QFont& font, const QString& text) const;
  double LabelWidth(const QValueAxis& axis, const QFont& font, double value) const;
  double LineHeight(TextSizes& sizes, const QFont& font) const;
  // The width beside the plot taken by an axis: a blank, the title, the labels, the ticks.
  double Room(int side) const;
  // What the layout adds beside the plot for the axes: left, top, right.
  std::array<double, 3> WantedExtra() const;
  // The part of the chart inside its margins and the layout's own, as Qt Charts lays the
  // title out in it.
  QRectF Inside() const;
  void ApplyExtra(bool layOutNow);
  void PaintGrid(QPainter& painter) const;
  void PaintAxes(QPainter& painter) const;
  void PaintAxis(QPainter& painter, int side) const;
  void PaintTitle(QPainter& painter) const;

  QChart* chart_;
  QValueAxis* left_;
  QValueAxis* right_;
  QString title_;
  bool shown_[2] = {true, false};
  Scale scales_[2];
  // What the chart leaves beside the plot with no value axis shown (the bottom axis's first
  // and last labels), measured at each layout.
  double beside_[2] = {0, 0};
  double contents_[4] = {0, 0, 0, 0};  // the layout's own margins
  std::array<double, 3> extra_ = {0, 0, 0};
  mutable TextSizes labels_;
  mutable TextSizes titles_;
  mutable TextSizes chartTitle_;
  QMetaObject::Connection laidOut_, resized_;
  QGraphicsItem* grid_;
  QGraphicsItem* axes_;
};

}  // namespace vard99
