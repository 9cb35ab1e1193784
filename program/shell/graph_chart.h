// One chart of curves over a value axis, as the graph windows show them: line curves and
// bar curves (vertical strokes from 0), a second value axis on the right, a logarithmic
// bottom axis, zoom by dragging, and a routine drawn over the plot after the curves.
// The curves keep their points here and hand them to Qt Charts in one go before a paint.
#pragma once

#include <QChartView>
#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractAxis;
class QLineSeries;
class QValueAxis;
class QLogValueAxis;

namespace vard99 {

class GraphValueAxes;

class GraphChart;

// One curve of a chart; its points share one colour, the series pen.
class GraphCurve {
 public:
  enum class Kind { Line, Bars };
  struct Bounds {
    bool any = false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  };

  const QString& Name() const { return name_; }
  Kind CurveKind() const { return kind_; }
  void Clear();
  void Add(double x, double y);
  void Add(double x, double y, const QColor& colour);
  int Count() const { return static_cast<int>(points_.size()); }
  const QPointF& Point(int index) const { return points_[static_cast<size_t>(index)]; }
  const std::vector<QPointF>& Points() const { return points_; }
  void SetY(int index, double y);
  void Replace(std::vector<QPointF> points);
  // As Replace, the curve's former points handed back in `points`, their room kept for the
  // next fill: a curve refilled at every mouse move then costs no allocation.
  void Swap(std::vector<QPointF>& points);

  // An inactive curve is neither drawn nor counted in the automatic ranges.
  void SetActive(bool on);
  bool Active() const { return active_; }
  void SetColour(const QColor& colour);
  QColor Colour() const { return colour_; }
  void SetOnRightAxis(bool on);
  bool OnRightAxis() const { return right_; }
  // A pen of its own width rather than the chart's (0: the chart's again).
  void SetPenWidth(int width);
  int PenWidth() const;
  // The chart the curve is drawn on: its own, or another one for the time of a layout.
  GraphChart* Shown() const { return shown_; }
  GraphChart* Home() const { return home_; }
  QLineSeries* Series() const { return series_; }

 private:
  friend class GraphChart;
  GraphCurve(GraphChart* home, QString name, Kind kind, Qt::PenStyle style);
  void Touch();
  void PointsChanged();
  // The smallest and largest x and y of the points (on a logarithmic bottom axis, of those
  // with x above 0), kept until the points change.
  const Bounds& PointBounds(bool logarithmic) const;

  GraphChart* home_;
  GraphChart* shown_;
  QString name_;
  Kind kind_;
  Qt::PenStyle style_;
  QLineSeries* series_;  // owned by the chart it is shown on
  std::vector<QPointF> points_;
  QColor colour_ = Qt::black;
  bool active_ = false;
  bool right_ = false;
  int penWidth_ = 0;
  bool dirty_ = true;
  mutable Bounds bounds_;
  mutable bool boundsValid_ = false;
  mutable bool boundsLog_ = false;
};

class GraphChart : public QChartView {
  Q_OBJECT

 public:
  explicit GraphChart(QWidget* parent = nullptr);
  ~GraphChart() override;

  // A curve whose series carries `name` as its objectName.
  GraphCurve* AddCurve(const QString& name, GraphCurve::Kind kind = GraphCurve::Kind::Line,
                       Qt::PenStyle style = Qt::SolidLine);
  GraphCurve* Curve(const QString& name) const;
  // Every curve of the chart's own goes, with its series (none may be lent out then).
  void RemoveCurves();
  GraphCurve* Curve(int index) const { return curves_[static_cast<size_t>(index)].get(); }
  int CurveCount() const { return static_cast<int>(curves_.size()); }
  // The curves drawn here: its own and those it holds for another chart.
  std::vector<GraphCurve*> ShownCurves() const;
  // The curve is drawn on this chart until it goes back to its own.
  void Hold(GraphCurve* curve);
  void GiveBack(GraphCurve* curve);

  void SetTitle(const QString& title);
  QString Title() const;
  void SetBottomTitle(const QString& title);
  void SetLeftTitle(const QString& title);
  void SetRightTitle(const QString& title);
  QString BottomTitle() const;
  QString LeftTitle() const;
  QString RightTitle() const;
  void ShowRightAxis(bool on);
  bool RightAxisShown() const;
  void ShowAxes(bool on);

  // Ranges: automatic (from the active curves) or fixed.
  struct Range {
    double min = 0, max = 1;
  };
  enum class Axis { Bottom, Left, Right };
  void SetAutomatic(Axis axis);
  void SetRange(Axis axis, double min, double max);
  void SetMinimum(Axis axis, double min);
  void SetMaximum(Axis axis, double max);
  // The step between labels of a fixed range, after SetRange; 0 (and any new range or
  // automatic axis) a round step of its own.
  void SetIncrement(Axis axis, double step);
  Range AxisRange(Axis axis) const;  // as drawn
  bool Automatic(Axis axis) const;
  // The smallest and largest values of the active curves on the axis (x for Bottom);
  // none without a point.
  std::optional<Range> Extent(Axis axis) const;

  void SetLogarithmic(bool on);
  bool Logarithmic() const { return log_; }
  void SetPenWidth(int width);
  int PenWidth() const { return penWidth_; }
  void SetPointsVisible(bool on);
  // White back wall and background for paper, else the parent's colour.
  void SetPaperLook(bool on);
  bool PaperLook() const { return paper_; }

  // Zoom: a drag down and to the right zooms on the rectangle in ten steps, one up and to
  // the left undoes it.
  void ZoomTo(const QRectF& pixels);
  void UndoZoom();
  bool Zoomed() const { return zoomed_; }
  // A chart whose drags move a cursor instead does not zoom.
  void SetZoomable(bool on) { zoomable_ = on; }
  static constexpr int kZoomSteps = 10;

  // The value under a pixel of the view (bottom and left axes), and back.
  QPointF ValueAt(const QPointF& pixel) const;
  QPointF PixelOf(const QPointF& value, bool rightAxis = false) const;
  // The same for any plot rectangle, as a report draws it.
  QPointF PixelIn(const QRectF& plot, const QPointF& value, bool rightAxis = false) const;
  QRectF PlotArea() const;

  // Drawn after the curves; the report composer calls it with its own painter.
  using AfterDraw = std::function<void(QPainter&, const QRectF& plot)>;
  void SetAfterDraw(AfterDraw draw) { afterDraw_ = std::move(draw); }
  void DrawAfter(QPainter& painter, const QRectF& plot) const;

  // The points handed to the series and the automatic ranges set, before a paint or a
  // grab (done by itself before painting).
  void Flush();

  // A chart whose curves stay while its after-draw moves at every image (a marker
  // following an animation) keeps the picture of its curves and axes, and repaints by
  // laying the after-draw over that picture; any change to the chart takes a new one.
  void SetKeepPicture(bool on);
  bool KeepsPicture() const { return keepPicture_; }
  // A chart whose curves change at every mouse move draws its line curves itself over
  // the plot, as the series would: new points for a series, or a new range for all of
  // them, cost Qt Charts a new geometry of each series it touches.
  void SetDrawCurvesItself(bool on);
  bool DrawsCurvesItself() const { return drawsCurves_; }

 signals:
  void MouseValue(QPointF value);
  void Pressed(QPointF value, Qt::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class GraphCurve;
  QAbstractAxis* BottomAxis() const;
  QValueAxis* AxisOf(Axis axis) const;
  // The extents of the bottom, left and right axes, as Extent gives each.
  std::array<std::optional<Range>, 3> Extents() const;
  void Attach(GraphCurve* curve);
  void Detach(GraphCurve* curve);
  void ApplyPen(GraphCurve* curve) const;
  void DrawBars(QPainter& painter, const QRectF& plot) const;
  void DrawLines(QPainter& painter, const QRectF& plot) const;
  void SetAxisRange(Axis axis, Range range);
  // The value axes' ranges as drawn, handed to Qt Charts for series that carry points.
  void RangesToSeries();
  void ApplyRanges();
  // The points and ranges go to the chart from the event loop, before the chart lays
  // itself out for the next paint.
  void MarkDirty();
  // A paint asked once until it comes: a refill of many curves asks it of each.
  void AskPaint();
  // What is drawn over the curves: the after-draw and the zoom rectangle being dragged.
  void DrawOver(QPainter& painter) const;
  void DropPicture() { pictureValid_ = false; }

  std::vector<std::unique_ptr<GraphCurve>> curves_;
  std::vector<GraphCurve*> held_;
  QValueAxis* bottom_;
  QLogValueAxis* logBottom_;
  QValueAxis* left_;
  QValueAxis* right_;
  // The left and right axes as drawn: Qt Charts' own stay hidden.
  std::unique_ptr<GraphValueAxes> valueAxes_;
  struct AxisState {
    bool automatic = true;
    Range fixed;
    double step = 0;
  };
  AxisState states_[3];
  AxisState beforeZoom_[3];
  bool log_ = false;
  bool zoomed_ = false;
  bool paper_ = false;
  bool zoomable_ = true;
  bool dirty_ = true;
  bool flushQueued_ = false;
  bool paintAsked_ = false;
  int penWidth_ = 2;
  std::optional<QPoint> dragFrom_, dragTo_;
  AfterDraw afterDraw_;
  bool keepPicture_ = false;
  bool drawsCurves_ = false;
  bool pictureValid_ = false;
  bool takingPicture_ = false;
  QPixmap picture_;
};

}  // namespace vard99
