/*
 * Draws curves over a bottom, a left and a right axis, with zoom by dragging and curves that can
 * be lent from chart to chart. A change to a curve only sets dirty flags; Flush later fills the Qt
 * series and recomputes the ranges, from the event queue, at a paint, or when a range or pixel is
 * asked for. A curve's `home_` chart owns it and its `shown_` chart draws it. Painting lays bars,
 * self-drawn lines and the drag frame over the chart, which may come from a kept picture.
 */
#include "shell/graph_chart.h"

#include <QGraphicsScene>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "shell/graph_value_axes.h"

namespace vard99 {

namespace {

// The margins around the plot, in pixels.
constexpr int kMargin = 1;

// Two equal bounds such as 5 and 5 become 4 and 6: RoundStep takes the logarithm of the span and
// PixelIn divides by it, so it must not be zero.
GraphChart::Range Padded(GraphChart::Range r) {
  if (r.max > r.min) return r;
  return {r.min - 1, r.max + 1};
}

// A step of 1, 2 or 5 times a power of ten giving about five intervals over the span.
double RoundStep(double span) {
  constexpr double kIntervals = 5;
  // A span of 12 gives a raw step of 2.4 and a power of 1, hence a step of 5; a span of 37 gives
  // 7.4, beyond 5, hence 10.
  const double raw = span / kIntervals;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0})
    if (raw <= factor * power) return factor * power;
  return 10 * power;
}

}  // namespace

// --- curves ---

GraphCurve::GraphCurve(GraphChart* home, QString name, Kind kind, Qt::PenStyle style)
    : home_(home),
      shown_(home),
      name_(std::move(name)),
      kind_(kind),
      style_(style),
      series_(new QLineSeries) {
  series_->setObjectName(name_);
  // Hidden until Flush copies the curve's active state to the series.
  series_->setVisible(false);
}

// Tells the chart that shows the curve, which is not its owner while the curve is lent.
void GraphCurve::Touch() {
  dirty_ = true;
  shown_->MarkDirty();
  shown_->AskPaint();
}

void GraphCurve::PointsChanged() {
  // Only new points make the cached bounds stale; changes of colour, width or axis go through
  // Touch alone and keep them.
  boundsValid_ = false;
  Touch();
}

namespace {

// The bounds of the points in four runs side by side: in one run each minimum waits on the
// one before it, which made the pass over a chart's points cost as much as refilling them.
GraphCurve::Bounds BoundsOf(const std::vector<QPointF>& points) {
  const size_t n = points.size();
  if (n == 0) return {};
  constexpr size_t kRuns = 4;
  double xMin[kRuns], xMax[kRuns], yMin[kRuns], yMax[kRuns];
  for (size_t r = 0; r < kRuns; ++r) {
    xMin[r] = xMax[r] = points[0].x();
    yMin[r] = yMax[r] = points[0].y();
  }
  size_t i = 1;
  // Point 0 has seeded all four runs. With 10 points this loop takes 1 to 4 and 5 to 8, and the
  // next one puts point 9 into run 0; a run that got no further point still holds point 0 and does
  // not disturb the merge.
  for (; i + kRuns <= n; i += kRuns)
    for (size_t r = 0; r < kRuns; ++r) {
      const QPointF& p = points[i + r];
      xMin[r] = std::min(xMin[r], p.x());
      xMax[r] = std::max(xMax[r], p.x());
      yMin[r] = std::min(yMin[r], p.y());
      yMax[r] = std::max(yMax[r], p.y());
    }
  for (; i < n; ++i) {
    const QPointF& p = points[i];
    xMin[0] = std::min(xMin[0], p.x());
    xMax[0] = std::max(xMax[0], p.x());
    yMin[0] = std::min(yMin[0], p.y());
    yMax[0] = std::max(yMax[0], p.y());
  }
  GraphCurve::Bounds b{true, xMin[0], xMax[0], yMin[0], yMax[0]};
  for (size_t r = 1; r < kRuns; ++r) {
    b.xMin = std::min(b.xMin, xMin[r]);
    b.xMax = std::max(b.xMax, xMax[r]);
    b.yMin = std::min(b.yMin, yMin[r]);
    b.yMax = std::max(b.yMax, yMax[r]);
  }
  return b;
}

// On a logarithmic bottom axis, of the points with x above 0 alone.
GraphCurve::Bounds LogBoundsOf(const std::vector<QPointF>& points) {
  GraphCurve::Bounds b;
  for (const QPointF& p : points) {
    if (p.x() <= 0) continue;
    if (!b.any) {
      b = {true, p.x(), p.x(), p.y(), p.y()};
      continue;
    }
    b.xMin = std::min(b.xMin, p.x());
    b.xMax = std::max(b.xMax, p.x());
    b.yMin = std::min(b.yMin, p.y());
    b.yMax = std::max(b.yMax, p.y());
  }
  return b;
}

}  // namespace

const GraphCurve::Bounds& GraphCurve::PointBounds(bool logarithmic) const {
  // The cache holds one result, for one kind of bottom axis; asking for the other kind computes it
  // again.
  if (boundsValid_ && boundsLog_ == logarithmic) return bounds_;
  bounds_ = logarithmic ? LogBoundsOf(points_) : BoundsOf(points_);
  boundsValid_ = true;
  boundsLog_ = logarithmic;
  return bounds_;
}

void GraphCurve::Clear() {
  points_.clear();
  PointsChanged();
}

void GraphCurve::Add(double x, double y) {
  points_.emplace_back(x, y);
  PointsChanged();
}

void GraphCurve::Add(double x, double y, const QColor& colour) {
  // The colour belongs to the whole curve, so this recolours the earlier points too.
  if (colour != colour_) SetColour(colour);
  Add(x, y);
}

void GraphCurve::SetY(int index, double y) {
  // The index must name an existing point, from 0 to the count less one.
  points_[static_cast<size_t>(index)].setY(y);
  PointsChanged();
}

namespace {

bool SamePoints(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
  const auto same = [](const QPointF& p, const QPointF& q) {
    // Compared exactly, because QPointF's own == is approximate and would let a small move go
    // unnoticed.
    return p.x() == q.x() && p.y() == q.y();
  };
  // This form of std::equal also compares the lengths, so a curve that has only grown counts as
  // different.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

}  // namespace

void GraphCurve::Replace(std::vector<QPointF> points) {
  // The same points again leave the series as it is: nothing for the chart to redo.
  if (SamePoints(points, points_)) return;
  points_ = std::move(points);
  PointsChanged();
}

void GraphCurve::Swap(std::vector<QPointF>& points) {
  if (SamePoints(points, points_)) return;
  // The caller gets the former points back in its vector; when the points were equal, its vector
  // is left as it was.
  points_.swap(points);
  PointsChanged();
}

void GraphCurve::SetActive(bool on) {
  if (on == active_) return;
  active_ = on;
  Touch();
}

void GraphCurve::SetColour(const QColor& colour) {
  if (colour == colour_) return;
  colour_ = colour;
  shown_->ApplyPen(this);
  Touch();
}

void GraphCurve::SetPenWidth(int width) {
  penWidth_ = width;
  shown_->ApplyPen(this);
  Touch();
}

int GraphCurve::PenWidth() const {
  // A width of 0 or less means the width of the chart that shows the curve.
  return penWidth_ > 0 ? penWidth_ : shown_->PenWidth();
}

void GraphCurve::SetOnRightAxis(bool on) {
  if (right_ == on) return;
  // Attach chooses the value axis from right_, so the flag changes between leaving the chart and
  // joining it again.
  shown_->Detach(this);
  right_ = on;
  shown_->Attach(this);
  Touch();
}

// --- the chart ---

GraphChart::GraphChart(QWidget* parent)
    : QChartView(new QChart, parent),
      bottom_(new QValueAxis),
      logBottom_(new QLogValueAxis),
      left_(new QValueAxis),
      right_(new QValueAxis) {
  QChart* c = chart();
  c->legend()->hide();
  c->setMargins(QMargins(kMargin, kMargin, kMargin, kMargin));
  c->setBackgroundRoundness(0);
  c->setPlotAreaBackgroundBrush(Qt::white);
  c->setPlotAreaBackgroundVisible(true);
  c->addAxis(bottom_, Qt::AlignBottom);
  c->addAxis(left_, Qt::AlignLeft);
  c->addAxis(right_, Qt::AlignRight);
  // The value axes are drawn by the chart: a new range costs Qt Charts' axes a layout of
  // every label, at every step of a drag that moves the curves.
  left_->hide();
  right_->hide();
  // One grid, the left axis's.
  right_->setGridLineVisible(false);
  // The logarithmic axis is prepared here but joins the chart only in SetLogarithmic.
  logBottom_->setBase(10);
  logBottom_->setLabelFormat("%g");
  // Labels on multiples of a round step from 0, whatever the range.
  for (QValueAxis* axis : {bottom_, left_, right_}) {
    axis->setLabelFormat("%g");
    axis->setTickAnchor(0);
    axis->setTickInterval(1);
    axis->setTickType(QValueAxis::TicksDynamic);
  }
  valueAxes_ = std::make_unique<GraphValueAxes>(c, left_, right_);
  setRenderHint(QPainter::Antialiasing, false);
  SetPaperLook(false);
}

// The held curves are walked over a copy of the list, because GiveBack erases from held_.
GraphChart::~GraphChart() {
  // A curve lent to another chart goes back, and one of another chart goes home.
  for (GraphCurve* held : std::vector<GraphCurve*>(held_)) GiveBack(held);
  for (auto& curve : curves_) {
    // The series of a curve shown here belongs to the QChart, which deletes it; only a lent one
    // has to be fetched back.
    if (curve->shown_ == this) continue;
    GraphChart* other = curve->shown_;
    other->Detach(curve.get());
    std::erase(other->held_, curve.get());
    // Detach has taken the series out of the other chart, and with it the ownership, so it is
    // deleted here.
    delete curve->series_;
  }
  // The bottom axis not in use belongs to no chart.
  if (log_) {
    delete bottom_;
  } else {
    delete logBottom_;
  }
}

GraphCurve* GraphChart::AddCurve(const QString& name, GraphCurve::Kind kind, Qt::PenStyle style) {
  // Each curve has its own allocation, so the pointer returned stays valid when the vector grows,
  // until RemoveCurves or the chart's end.
  curves_.push_back(std::unique_ptr<GraphCurve>(new GraphCurve(this, name, kind, style)));
  GraphCurve* curve = curves_.back().get();
  Attach(curve);
  ApplyPen(curve);
  return curve;
}

// Removes the curves that this chart owns; those it holds for other charts stay.
void GraphChart::RemoveCurves() {
  for (auto& curve : curves_) {
    Detach(curve.get());
    delete curve->series_;
  }
  curves_.clear();
  MarkDirty();
  viewport()->update();
}

GraphCurve* GraphChart::Curve(const QString& name) const {
  for (const auto& curve : curves_)
    if (curve->name_ == name) return curve.get();
  return nullptr;
}

std::vector<GraphCurve*> GraphChart::ShownCurves() const {
  std::vector<GraphCurve*> shown;
  for (const auto& curve : curves_)
    if (curve->shown_ == this) shown.push_back(curve.get());
  // Held curves come last, so lines and bars painted by the chart itself put them over its own.
  shown.insert(shown.end(), held_.begin(), held_.end());
  return shown;
}

// Moves the curve's series here from the chart that shows it. The owner in home_ does not change,
// which is how GiveBack knows where to return it.
void GraphChart::Hold(GraphCurve* curve) {
  if (curve->shown_ == this) return;
  curve->shown_->Detach(curve);
  // The former chart has to recompute its automatic ranges without this curve.
  curve->shown_->MarkDirty();
  // Set before Touch, which marks whichever chart shown_ points to.
  curve->shown_ = this;
  Attach(curve);
  ApplyPen(curve);
  held_.push_back(curve);
  curve->Touch();
}

void GraphChart::GiveBack(GraphCurve* curve) {
  // Does nothing for the chart's own curves or for one shown elsewhere, so a repeated call has no
  // effect.
  if (curve->shown_ != this || curve->home_ == this) return;
  Detach(curve);
  std::erase(held_, curve);
  MarkDirty();
  curve->shown_ = curve->home_;
  curve->home_->Attach(curve);
  curve->home_->ApplyPen(curve);
  curve->Touch();
}

QAbstractAxis* GraphChart::BottomAxis() const {
  return log_ ? static_cast<QAbstractAxis*>(logBottom_) : bottom_;
}

QValueAxis* GraphChart::AxisOf(Axis axis) const {
  switch (axis) {
    case Axis::Bottom:
      return bottom_;
    case Axis::Left:
      return left_;
    case Axis::Right:
      return right_;
  }
  return left_;
}

void GraphChart::Attach(GraphCurve* curve) {
  // Qt attaches an axis only to a series that is already in the same chart, so the series is added
  // first.
  chart()->addSeries(curve->series_);
  curve->series_->attachAxis(BottomAxis());
  curve->series_->attachAxis(curve->right_ ? right_ : left_);
  // This chart may filter or draw the points differently from the last one, so the series is
  // filled again at the next flush.
  curve->dirty_ = true;
}

void GraphChart::Detach(GraphCurve* curve) {
  // removeSeries does not delete the series; it passes to the caller, ready for another Attach or
  // a delete.
  chart()->removeSeries(curve->series_);
}

void GraphChart::ApplyPen(GraphCurve* curve) const {
  // Bars are drawn as strokes over the plot, not by their series.
  QPen pen = curve->kind_ == GraphCurve::Kind::Bars
                 ? QPen(Qt::NoPen)
                 : QPen(curve->colour_, curve->penWidth_ > 0 ? curve->penWidth_ : penWidth_,
                        curve->style_);
  // A cosmetic pen keeps its width in pixels whatever the painter's transform.
  pen.setCosmetic(true);
  curve->series_->setPen(pen);
  curve->series_->setColor(curve->colour_);
  const_cast<GraphChart*>(this)->DropPicture();
}

void GraphChart::SetTitle(const QString& title) {
  valueAxes_->SetTitle(title);
  DropPicture();
}
QString GraphChart::Title() const {
  return valueAxes_->Title();
}
void GraphChart::SetBottomTitle(const QString& title) {
  bottom_->setTitleText(title);
  // Both bottom axes get the title, so it survives a switch between linear and logarithmic.
  logBottom_->setTitleText(title);
  DropPicture();
}
void GraphChart::SetLeftTitle(const QString& title) {
  left_->setTitleText(title);
  valueAxes_->Changed();
  DropPicture();
}
void GraphChart::SetRightTitle(const QString& title) {
  right_->setTitleText(title);
  valueAxes_->Changed();
  DropPicture();
}
QString GraphChart::BottomTitle() const {
  return bottom_->titleText();
}
QString GraphChart::LeftTitle() const {
  return left_->titleText();
}
QString GraphChart::RightTitle() const {
  return right_->titleText();
}
void GraphChart::ShowRightAxis(bool on) {
  valueAxes_->SetShown(true, on);
  DropPicture();
}
bool GraphChart::RightAxisShown() const {
  return valueAxes_->Shown(true);
}

// Switches the bottom and left axes only; the right one has ShowRightAxis.
void GraphChart::ShowAxes(bool on) {
  bottom_->setVisible(on);
  logBottom_->setVisible(on);
  valueAxes_->SetShown(false, on);
  DropPicture();
}

void GraphChart::SetAutomatic(Axis axis) {
  // A step of 0 hands the choice back to RoundStep; the last fixed range is kept but not used.
  states_[static_cast<int>(axis)] = {true, states_[static_cast<int>(axis)].fixed, 0};
  MarkDirty();
  viewport()->update();
}

void GraphChart::SetRange(Axis axis, double min, double max) {
  // Replaces the whole state, including a step set earlier, so SetIncrement has to come after this
  // call.
  states_[static_cast<int>(axis)] = {false, {min, max}};
  MarkDirty();
  viewport()->update();
}

void GraphChart::SetMinimum(Axis axis, double min) {
  const Range now = AxisRange(axis);
  // The other end is fixed at its present value, so the axis stops being automatic. A minimum of
  // 20 on a range of 0 to 10 raises the maximum to 20 as well.
  SetRange(axis, min, std::max(now.max, min));
}

void GraphChart::SetMaximum(Axis axis, double max) {
  const Range now = AxisRange(axis);
  SetRange(axis, std::min(now.min, max), max);
}

void GraphChart::SetIncrement(Axis axis, double step) {
  states_[static_cast<int>(axis)].step = step;
  MarkDirty();
}

bool GraphChart::Automatic(Axis axis) const {
  return states_[static_cast<int>(axis)].automatic;
}

GraphChart::Range GraphChart::AxisRange(Axis axis) const {
  // Pending changes are applied first; otherwise the range returned could be the one from before
  // the last new points.
  const_cast<GraphChart*>(this)->Flush();
  if (axis == Axis::Bottom && log_) return {logBottom_->min(), logBottom_->max()};
  if (axis != Axis::Bottom) {
    const GraphValueAxes::Scale& scale = valueAxes_->ScaleOf(axis == Axis::Right);
    return {scale.min, scale.max};
  }
  return {bottom_->min(), bottom_->max()};
}

std::optional<GraphChart::Range> GraphChart::Extent(Axis axis) const {
  return Extents()[static_cast<size_t>(axis)];
}

std::array<std::optional<GraphChart::Range>, 3> GraphChart::Extents() const {
  std::array<std::optional<Range>, 3> extents;
  const auto widen = [](std::optional<Range>& extent, double min, double max) {
    if (!extent) {
      extent = Range{min, max};
    } else {
      extent->min = std::min(extent->min, min);
      extent->max = std::max(extent->max, max);
    }
  };
  // Each curve's bounds stay until its points change: a chart redrawn at each mouse move
  // reads them all at each flush, when few curves or none have new points.
  const auto scan = [&](const GraphCurve* curve) {
    // A curve that is switched off does not widen the automatic ranges.
    if (!curve->active_) return;
    const GraphCurve::Bounds& b = curve->PointBounds(log_);
    if (!b.any) return;
    widen(extents[static_cast<size_t>(Axis::Bottom)], b.xMin, b.xMax);
    widen(extents[static_cast<size_t>(curve->right_ ? Axis::Right : Axis::Left)], b.yMin, b.yMax);
  };
  for (const auto& curve : curves_)
    if (curve->shown_ == this) scan(curve.get());
  for (const GraphCurve* curve : held_) scan(curve);
  return extents;
}

void GraphChart::SetLogarithmic(bool on) {
  if (on == log_) return;
  QChart* c = chart();
  // BottomAxis() depends on log_, so the series leave the old axis before the flag changes and
  // join the new one after it.
  for (GraphCurve* curve : ShownCurves()) curve->series_->detachAxis(BottomAxis());
  c->removeAxis(BottomAxis());
  log_ = on;
  c->addAxis(BottomAxis(), Qt::AlignBottom);
  for (GraphCurve* curve : ShownCurves()) {
    curve->series_->attachAxis(BottomAxis());
    // Points with x at or below 0 must now leave the series or come back into it.
    curve->dirty_ = true;
  }
  MarkDirty();
  viewport()->update();
}

void GraphChart::SetPenWidth(int width) {
  penWidth_ = width;
  for (GraphCurve* curve : ShownCurves()) ApplyPen(curve);
  viewport()->update();
}

void GraphChart::SetPointsVisible(bool on) {
  for (const auto& curve : curves_) curve->series_->setPointsVisible(on);
  DropPicture();
}

void GraphChart::SetPaperLook(bool on) {
  paper_ = on;
  // White on paper, and also when there is no parent whose window colour could be taken.
  const QColor back = on || parentWidget() == nullptr
                          ? QColor(Qt::white)
                          : parentWidget()->palette().color(QPalette::Window);
  chart()->setBackgroundBrush(back);
  setBackgroundBrush(back);
  DropPicture();
  viewport()->update();
}

// --- ranges, zoom and pixels ---

void GraphChart::SetAxisRange(Axis axis, Range r) {
  r = Padded(r);
  DropPicture();
  if (axis == Axis::Bottom && log_) {
    // A logarithm needs bounds above 0, so the default range of 0 to 1 becomes 1e-6 to 1.
    logBottom_->setRange(std::max(r.min, 1e-6), std::max(r.max, 1e-5));
    return;
  }
  QValueAxis* a = AxisOf(axis);
  // The step first: the new range under the old step could mean thousands of ticks.
  // A step of the user's that would crowd the labels takes every second or third one:
  // labels keep about 20 pixels apart up the chart, 50 across it.
  const QRectF plot = chart()->plotArea();
  const double room = axis == Axis::Bottom ? plot.width() / 50 : plot.height() / 20;
  constexpr double kBeforeLayout = 15;  // a chart not laid out yet has no plot
  const double mostLabels = plot.isEmpty() ? kBeforeLayout : std::max(room, 2.0);
  double step = states_[static_cast<int>(axis)].step;
  // On a plot 200 pixels high there is room for 10 labels: a step of 1 over a range of 45 gives
  // 4.5, rounded up to 5, and so a step of 5. A step that already fits is multiplied by 1.
  if (step > 0) step *= std::ceil((r.max - r.min) / step / mostLabels);
  const double interval = step > 0 ? step : RoundStep(r.max - r.min);
  if (axis != Axis::Bottom) {
    const bool right = axis == Axis::Right;
    const GraphValueAxes::Scale scale{r.min, r.max, interval, a->tickAnchor()};
    if (scale == valueAxes_->ScaleOf(right)) return;
    valueAxes_->SetScale(right, scale);
    // Series with no points have nothing to place on the new range.
    if (drawsCurves_) return;
  }
  a->setTickInterval(interval);
  a->setRange(r.min, r.max);
}

// While the chart draws its curves itself, SetAxisRange does not pass ranges on to Qt's value
// axes. It also stops early at an unchanged scale, so the series would not get their ranges back
// without this copy.
void GraphChart::RangesToSeries() {
  for (Axis axis : {Axis::Left, Axis::Right}) {
    const GraphValueAxes::Scale& scale = valueAxes_->ScaleOf(axis == Axis::Right);
    QValueAxis* a = AxisOf(axis);
    a->setTickInterval(scale.step);
    a->setRange(scale.min, scale.max);
  }
}

void GraphChart::ApplyRanges() {
  const std::array<std::optional<Range>, 3> extents = Extents();
  for (Axis axis : {Axis::Bottom, Axis::Left, Axis::Right}) {
    const AxisState& state = states_[static_cast<int>(axis)];
    // A fixed axis ignores its curves; an automatic one without points falls back to 0 to 1.
    if (!state.automatic) {
      SetAxisRange(axis, state.fixed);
      continue;
    }
    SetAxisRange(axis, extents[static_cast<size_t>(axis)].value_or(Range{0, 1}));
  }
}

void GraphChart::MarkDirty() {
  dirty_ = true;
  DropPicture();
  if (flushQueued_) return;
  // A burst of changes, such as points added one by one, shares a single queued flush.
  flushQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before Flush, so a change made during it can queue another. If a paint has
        // flushed in the meantime, this call finds nothing to do.
        flushQueued_ = false;
        Flush();
      },
      Qt::QueuedConnection);
}

void GraphChart::AskPaint() {
  // One request is enough until paintEvent clears the flag.
  if (paintAsked_) return;
  paintAsked_ = true;
  viewport()->update();
}

void GraphChart::Flush() {
  if (!dirty_) return;
  // Cleared before the work, so a call made while it runs returns at once.
  dirty_ = false;
  for (GraphCurve* curve : ShownCurves()) {
    if (curve->series_->isVisible() != curve->active_) curve->series_->setVisible(curve->active_);
    if (!curve->dirty_) continue;
    curve->dirty_ = false;
    // Bars, and lines the chart draws itself, are drawn over the plot from the curve's own
    // points: their series stays empty.
    QList<QPointF> points;
    if (curve->kind_ == GraphCurve::Kind::Line && !drawsCurves_) {
      points.reserve(static_cast<qsizetype>(curve->points_.size()));
      for (const QPointF& p : curve->points_)
        if (!log_ || p.x() > 0) points.append(p);  // a log axis has no place for them
    }
    // An empty series left empty: nothing for Qt Charts to lay out again.
    if (points.isEmpty() && curve->series_->count() == 0) continue;
    // One replace signals the change once, where adding the points singly would signal each.
    curve->series_->replace(points);
  }
  ApplyRanges();
}

void GraphChart::ZoomTo(const QRectF& pixels) {
  Flush();
  // Pixels grow downwards, so the bottom left corner gives the minimums and the top right one the
  // maximums.
  const QPointF a = ValueAt(pixels.bottomLeft());
  const QPointF b = ValueAt(pixels.topRight());
  const Range from[3] = {AxisRange(Axis::Bottom), AxisRange(Axis::Left), AxisRange(Axis::Right)};
  const QRectF plot = PlotArea();
  // ValueAt reads the left scale only, so the right one is worked out here: with a range of 0 to
  // 100 and a plot 200 high, 50 pixels below the top is 75.
  const auto rightAt = [&](double y) {
    return from[2].max - (y - plot.top()) / plot.height() * (from[2].max - from[2].min);
  };
  const Range to[3] = {
      {a.x(), b.x()}, {a.y(), b.y()}, {rightAt(pixels.bottom()), rightAt(pixels.top())}};
  // Only the first zoom saves the states, so undoing several zooms in a row goes straight back to
  // the view before them.
  if (!zoomed_)
    for (int i = 0; i < 3; ++i) beforeZoom_[i] = states_[i];
  for (int step = 1; step <= kZoomSteps; ++step) {
    const double t = static_cast<double>(step) / kZoomSteps;
    for (int i = 0; i < 3; ++i) {
      const Range r{from[i].min + (to[i].min - from[i].min) * t,
                    from[i].max + (to[i].max - from[i].max) * t};
      // Made fixed at each step; the flush in a paint could otherwise put an automatic range back.
      states_[i] = {false, r};
      SetAxisRange(static_cast<Axis>(i), r);
    }
    // repaint draws at once, whereas update would merge the steps into one paint and lose the
    // animation.
    if (isVisible()) viewport()->repaint();
  }
  zoomed_ = true;
}

void GraphChart::UndoZoom() {
  if (!zoomed_) return;
  // Restores the automatic flags along with the ranges, so the axes follow the curves again.
  for (int i = 0; i < 3; ++i) states_[i] = beforeZoom_[i];
  zoomed_ = false;
  MarkDirty();
  Flush();
  viewport()->update();
}

QRectF GraphChart::PlotArea() const {
  const_cast<GraphChart*>(this)->Flush();
  valueAxes_->Settle();
  return chart()->plotArea();
}

QPointF GraphChart::PixelIn(const QRectF& plot, const QPointF& value, bool rightAxis) const {
  const Range bx = AxisRange(Axis::Bottom);
  const Range by = AxisRange(rightAxis ? Axis::Right : Axis::Left);
  double fx;
  if (log_) {
    // On a range of 1 to 1000, x = 10 lies a third of the way across. An x without a logarithm
    // goes one plot width to the left of the plot, where DrawAfter's clip hides it.
    fx = value.x() > 0 ? (std::log10(value.x()) - std::log10(bx.min)) /
                             (std::log10(bx.max) - std::log10(bx.min))
                       : -1;
  } else {
    fx = (value.x() - bx.min) / (bx.max - bx.min);
  }
  const double fy = (value.y() - by.min) / (by.max - by.min);
  // The vertical axis is turned over: 25 on a scale of 0 to 100, in a plot 200 high with its
  // bottom at 210, lies at 160.
  return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

QPointF GraphChart::PixelOf(const QPointF& value, bool rightAxis) const {
  return mapFromScene(PixelIn(PlotArea(), value, rightAxis));
}

// The inverse of PixelOf for the left scale. A pixel outside the plot is not held to its edge: it
// gives a value beyond the range.
QPointF GraphChart::ValueAt(const QPointF& pixel) const {
  const QRectF plot = PlotArea();
  const QPointF scene = mapToScene(pixel.toPoint());
  const Range bx = AxisRange(Axis::Bottom);
  const Range by = AxisRange(Axis::Left);
  const double fx = (scene.x() - plot.left()) / plot.width();
  const double fy = (plot.bottom() - scene.y()) / plot.height();
  const double x =
      log_ ? std::pow(10.0, std::log10(bx.min) + fx * (std::log10(bx.max) - std::log10(bx.min)))
           : bx.min + fx * (bx.max - bx.min);
  return {x, by.min + fy * (by.max - by.min)};
}

// --- painting ---

void GraphChart::DrawBars(QPainter& painter, const QRectF& plot) const {
  for (const GraphCurve* curve : ShownCurves()) {
    if (!curve->active_ || curve->kind_ != GraphCurve::Kind::Bars) continue;
    QPen pen(curve->colour_, penWidth_);
    pen.setCosmetic(true);
    painter.setPen(pen);
    for (const QPointF& p : curve->points_) {
      if (log_ && p.x() <= 0) continue;
      // Each bar rises from 0 on its own curve's scale; when 0 is out of range, the clip cuts the
      // stroke at the plot's edge.
      painter.drawLine(PixelIn(plot, {p.x(), 0}, curve->right_), PixelIn(plot, p, curve->right_));
    }
  }
}

void GraphChart::DrawLines(QPainter& painter, const QRectF& plot) const {
  // Otherwise the Qt series hold the points and draw them, and the lines would appear twice.
  if (!drawsCurves_) return;
  QPolygonF line;
  for (const GraphCurve* curve : ShownCurves()) {
    if (!curve->active_ || curve->kind_ != GraphCurve::Kind::Line) continue;
    painter.setPen(curve->series_->pen());
    line.clear();
    line.reserve(static_cast<qsizetype>(curve->points_.size()));
    for (const QPointF& p : curve->points_)
      if (!log_ || p.x() > 0) line.append(PixelIn(plot, p, curve->right_));
    painter.drawPolyline(line);
  }
}

void GraphChart::DrawAfter(QPainter& painter, const QRectF& plot) const {
  // The clip ends with restore, so it does not cut the drag frame that DrawOver draws next.
  painter.save();
  painter.setClipRect(plot);
  DrawLines(painter, plot);
  DrawBars(painter, plot);
  if (afterDraw_) afterDraw_(painter, plot);
  painter.restore();
}

void GraphChart::SetDrawCurvesItself(bool on) {
  if (on == drawsCurves_) return;
  drawsCurves_ = on;
  if (!on) RangesToSeries();
  // Each series has to be emptied or filled again, depending on who draws now.
  for (GraphCurve* curve : ShownCurves()) curve->dirty_ = true;
  MarkDirty();
  viewport()->update();
}

void GraphChart::SetKeepPicture(bool on) {
  if (on == keepPicture_) return;
  keepPicture_ = on;
  DropPicture();
  picture_ = QPixmap();
  // Whatever changes in the chart's scene, wherever it comes from, takes a new picture.
  if (on)
    connect(scene(), &QGraphicsScene::changed, this, [this] { DropPicture(); });
  else
    disconnect(scene(), &QGraphicsScene::changed, this, nullptr);
}

void GraphChart::paintEvent(QPaintEvent* event) {
  // Cleared first, so a change that arrives during the paint can ask for another.
  paintAsked_ = false;
  Flush();
  valueAxes_->Settle();
  if (!keepPicture_ || takingPicture_) {
    QChartView::paintEvent(event);
    return;
  }
  QWidget* port = viewport();
  const qreal ratio = port->devicePixelRatioF();
  // The size in device pixels: a view 400 wide at a ratio of 1.5 needs 600. The pixmap's own ratio
  // then lets the drawing keep the view's coordinates.
  const QSize size(qRound(port->width() * ratio), qRound(port->height() * ratio));
  if (!pictureValid_ || picture_.size() != size) {
    picture_ = QPixmap(size);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(backgroundBrush().color());
    QPainter taking(&picture_);
    taking.setRenderHints(renderHints());
    // Tells drawForeground to leave the overlay out of the picture.
    takingPicture_ = true;
    render(&taking, QRectF(QPointF(0, 0), QSizeF(port->size())), port->rect(),
           Qt::IgnoreAspectRatio);
    takingPicture_ = false;
    pictureValid_ = true;
  }
  QPainter painter(port);
  painter.drawPixmap(0, 0, picture_);
  painter.setRenderHints(renderHints());
  // DrawOver works in scene coordinates, and a painter opened on the viewport does not have the
  // view's transform yet.
  painter.setWorldTransform(viewportTransform());
  DrawOver(painter);
}

void GraphChart::resizeEvent(QResizeEvent* event) {
  DropPicture();
  QChartView::resizeEvent(event);
}

void GraphChart::changeEvent(QEvent* event) {
  DropPicture();
  QChartView::changeEvent(event);
}

void GraphChart::DrawOver(QPainter& painter) const {
  DrawAfter(painter, chart()->plotArea());
  // The second corner appears with the first mouse move, so a plain click draws no frame.
  if (dragFrom_ && dragTo_) {
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(QRectF(mapToScene(*dragFrom_), mapToScene(*dragTo_)).normalized());
    painter.restore();
  }
}

void GraphChart::drawForeground(QPainter* painter, const QRectF& rect) {
  QChartView::drawForeground(painter, rect);
  // The kept picture holds the chart alone; what moves is laid over it at each paint.
  if (!takingPicture_) DrawOver(*painter);
}

void GraphChart::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && zoomable_) dragFrom_ = at;
  emit Pressed(ValueAt(at), event->button());
  QChartView::mousePressEvent(event);
}

void GraphChart::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseValue(ValueAt(at));
  if (dragFrom_) {
    dragTo_ = at;
    viewport()->update();
  }
  QChartView::mouseMoveEvent(event);
}

void GraphChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dragFrom_) {
    const QPoint from = *dragFrom_;
    const QPoint to = event->position().toPoint();
    // The drag ends before ZoomTo, whose repaints would otherwise draw the frame over each step.
    dragFrom_.reset();
    dragTo_.reset();
    // Dragging down and to the right zooms in, up and to the left undoes the zoom; a click or any
    // other direction changes nothing.
    if (to.x() > from.x() && to.y() > from.y()) {
      ZoomTo(QRectF(from, to));
    } else if (to.x() < from.x() && to.y() < from.y()) {
      UndoZoom();
    }
    viewport()->update();
  }
  QChartView::mouseReleaseEvent(event);
}

}  // namespace vard99
