#include "shell/graph_value_axes.h"

#include <QChart>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTextDocument>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>

namespace vard99 {

namespace {

// Where Qt Charts puts what it draws beside the plot, in pixels.
constexpr double kTick = 4;          // the tick marks, between the labels and the axis line
constexpr double kTolerance = 2;     // a blank on the outer side of the labels or the title
constexpr double kTitleGap = 4;      // between the title and the labels
constexpr double kTextMargin = 0.5;  // around each text
constexpr double kTitleBelow = 1;    // between the chart's title and what is under it
// Qt Charts' layers: the grids above the plot's background, the axes above the grids, the
// series above both.
constexpr double kGridLayer = 2;
constexpr double kAxisLayer = 3;
// A label no more than this over the one below it is still drawn.
constexpr double kOverlap = 1;
constexpr int kMostTicks = 1000;
constexpr int kMostWidthsKept = 512;

// A font as Qt Charts' texts resolve it, against the application's: a painter on the chart
// would take what the font leaves unset (the family) from the chart view's own.
QFont AsTextItems(const QFont& font) {
  QFont resolved = font.resolve(QGuiApplication::font());
  resolved.setFamilies(QStringList{QFontInfo(resolved).family()});
  return resolved;
}

}  // namespace

// One layer of the drawing in the chart's scene, so that it lies under the series and goes
// wherever the chart's picture goes (screen, grab, kept picture).
class GraphValueAxes::Layer : public QGraphicsItem {
 public:
  Layer(QChart* chart, double z, std::function<void(QPainter&)> paint)
      : QGraphicsItem(chart), chart_(chart), paint_(std::move(paint)) {
    setZValue(z);
  }
  QRectF boundingRect() const override { return QRectF(QPointF(0, 0), chart_->size()); }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    paint_(*painter);
  }
  void Resized() { prepareGeometryChange(); }

 private:
  QChart* chart_;
  std::function<void(QPainter&)> paint_;
};

GraphValueAxes::GraphValueAxes(QChart* chart, QValueAxis* left, QValueAxis* right)
    : chart_(chart),
      left_(left),
      right_(right),
      grid_(new Layer(chart, kGridLayer, [this](QPainter& p) { PaintGrid(p); })),
      axes_(new Layer(chart, kAxisLayer, [this](QPainter& p) { PaintAxes(p); })) {
  for (int side = 0; side < 2; ++side) scales_[side] = AxisScale(*Axis(side));
  chart_->layout()->getContentsMargins(&contents_[0], &contents_[1], &contents_[2], &contents_[3]);
  laidOut_ = QObject::connect(chart_, &QChart::plotAreaChanged, chart_, [this] { LaidOut(); });
  resized_ = QObject::connect(chart_, &QGraphicsWidget::geometryChanged, chart_, [this] {
    static_cast<Layer*>(grid_)->Resized();
    static_cast<Layer*>(axes_)->Resized();
  });
}

GraphValueAxes::~GraphValueAxes() {
  // The chart outlives this while the chart view ends.
  QObject::disconnect(laidOut_);
  QObject::disconnect(resized_);
  delete grid_;
  delete axes_;
}

GraphValueAxes::Scale GraphValueAxes::AxisScale(const QValueAxis& axis) {
  return {axis.min(), axis.max(), axis.tickInterval(), axis.tickAnchor()};
}

std::vector<double> GraphValueAxes::TickValues(const QValueAxis& axis) {
  return TickValues(AxisScale(axis));
}

std::vector<double> GraphValueAxes::TickValues(const Scale& scale) {
  std::vector<double> values;
  const double step = scale.step, min = scale.min, max = scale.max;
  if (!(step > 0) || !(max > min)) return values;
  const double anchor = scale.anchor;
  const double tolerance = step * 1e-9;
  // Each value a multiple of the step, not a sum of steps: 0 stays 0 after -0.3 + 3 × 0.1.
  const double first = std::ceil((min - anchor - tolerance) / step);
  for (int k = 0; k < kMostTicks; ++k) {
    const double value = anchor + (first + k) * step;
    if (value > max + tolerance) break;
    values.push_back(value);
  }
  return values;
}

QString GraphValueAxes::LabelText(const QValueAxis& axis, double value) {
  const QString format = axis.labelFormat();
  if (format.isEmpty()) return QString::number(value);
  return QString::asprintf(format.toLatin1().constData(), value);
}

double GraphValueAxes::LineHeight(TextSizes& sizes, const QFont& font) const {
  if (sizes.height <= 0 || sizes.font != font) {
    sizes.font = font;
    sizes.widths.clear();
    sizes.labelWidths.clear();
    QTextDocument line;
    line.setDocumentMargin(kTextMargin);
    line.setDefaultFont(font);
    line.setPlainText(QStringLiteral("0"));
    sizes.height = line.size().height();
    sizes.ellipsis = QFontMetricsF(font).horizontalAdvance(QStringLiteral("...")) + 2 * kTextMargin;
  }
  return sizes.height;
}

double GraphValueAxes::TextWidth(TextSizes& sizes, const QFont& font, const QString& text) const {
  LineHeight(sizes, font);
  const auto known = sizes.widths.constFind(text);
  if (known != sizes.widths.cend()) return *known;
  if (sizes.widths.size() > kMostWidthsKept) sizes.widths.clear();
  // The width of the text's document, as Qt Charts lays a label out.
  const double width = QFontMetricsF(font).horizontalAdvance(text) + 4 * kTextMargin;
  sizes.widths.insert(text, width);
  return width;
}

double GraphValueAxes::LabelWidth(const QValueAxis& axis, const QFont& font, double value) const {
  LineHeight(labels_, font);
  const QString format = axis.labelFormat();
  if (format != labels_.format) {
    labels_.format = format;
    labels_.labelWidths.clear();
  }
  const auto known = labels_.labelWidths.constFind(value);
  if (known != labels_.labelWidths.cend()) return *known;
  if (labels_.labelWidths.size() > kMostWidthsKept) labels_.labelWidths.clear();
  const double width = TextWidth(labels_, font, LabelText(axis, value));
  labels_.labelWidths.insert(value, width);
  return width;
}

double GraphValueAxes::Room(int side) const {
  if (!shown_[side]) return 0;
  const QValueAxis& axis = *Axis(side);
  const QFont font = axis.labelsFont();
  // Qt Charts keeps room for an ellipsis however narrow the labels.
  double labels = (LineHeight(labels_, font), labels_.ellipsis);
  for (double value : TickValues(scales_[side]))
    labels = std::max(labels, LabelWidth(axis, font, value));
  double room = labels + kTick + kTolerance;
  if (!axis.titleText().isEmpty()) room += LineHeight(titles_, axis.titleFont()) + kTitleGap;
  return room;
}

std::array<double, 3> GraphValueAxes::WantedExtra() const {
  // Beside the plot, the axis or the bottom axis's half labels, whichever is wider; over
  // it, the title's line and half a label, the top label standing out of the plot by that
  // much.
  double top =
      shown_[0] || shown_[1] ? LineHeight(labels_, left_->labelsFont()) / 2 - kTextMargin : 0;
  if (!title_.isEmpty()) top += LineHeight(chartTitle_, chart_->titleFont()) + kTitleBelow;
  return {std::max(0.0, Room(0) - beside_[0]), top, std::max(0.0, Room(1) - beside_[1])};
}

void GraphValueAxes::ApplyExtra(bool layOutNow) {
  const std::array<double, 3> wanted = WantedExtra();
  if (wanted == extra_) return;
  extra_ = wanted;
  chart_->layout()->setContentsMargins(contents_[0] + extra_[0], contents_[1] + extra_[1],
                                       contents_[2] + extra_[2], contents_[3]);
  if (layOutNow) chart_->layout()->activate();
}

void GraphValueAxes::SetScale(bool right, const Scale& scale) {
  scales_[right ? 1 : 0] = scale;
  Changed();
}

void GraphValueAxes::SetTitle(const QString& title) {
  title_ = title;
  Changed();
}

QRectF GraphValueAxes::Inside() const {
  const QMarginsF margins = chart_->margins();
  return QRectF(QPointF(0, 0), chart_->size())
      .adjusted(margins.left() + contents_[0], margins.top() + contents_[1],
                -margins.right() - contents_[2], -margins.bottom() - contents_[3]);
}

void GraphValueAxes::SetShown(bool right, bool on) {
  shown_[right ? 1 : 0] = on;
  Changed();
}

void GraphValueAxes::Changed() {
  ApplyExtra(true);
  grid_->update();
  axes_->update();
}

void GraphValueAxes::Settle() {
  QGraphicsLayout* layout = chart_->layout();
  if (!layout->isActivated()) layout->activate();
}

void GraphValueAxes::LaidOut() {
  // What the layout gave beside the plot, less what was asked for the axes.
  const QRectF plot = chart_->plotArea();
  if (plot.isEmpty()) return;
  const QMarginsF margins = chart_->margins();
  beside_[0] = plot.left() - extra_[0] - contents_[0] - margins.left();
  beside_[1] = chart_->size().width() - plot.right() - extra_[2] - contents_[2] - margins.right();
  // Asked again from the event loop: the layout is under way.
  ApplyExtra(false);
  grid_->update();
  axes_->update();
}

void GraphValueAxes::PaintGrid(QPainter& painter) const {
  const QRectF plot = chart_->plotArea();
  if (plot.isEmpty()) return;
  for (int side = 0; side < 2; ++side) {
    const QValueAxis& axis = *Axis(side);
    if (!shown_[side] || !axis.isGridLineVisible()) continue;
    const Scale& scale = scales_[side];
    painter.setPen(axis.gridLinePen());
    const double span = scale.max - scale.min;
    for (double value : TickValues(scale)) {
      const double y = plot.bottom() - (value - scale.min) / span * plot.height();
      painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
  }
}

void GraphValueAxes::PaintTitle(QPainter& painter) const {
  const QFont font = chart_->titleFont();
  // Qt Charts showed its title as rich text: a run of spaces shows as one.
  const QString shown = title_.simplified();
  const double width = TextWidth(chartTitle_, font, shown);
  const QRectF inside = Inside();
  const double left = std::round(inside.center().x() - width / 2);
  painter.setFont(AsTextItems(font));
  painter.setPen(chart_->titleBrush().color());
  painter.drawText(QPointF(left + 2 * kTextMargin,
                           std::round(inside.top()) + kTextMargin + QFontMetricsF(font).ascent()),
                   shown);
}

void GraphValueAxes::PaintAxes(QPainter& painter) const {
  if (!title_.isEmpty()) PaintTitle(painter);
  if (chart_->plotArea().isEmpty()) return;
  for (int side = 0; side < 2; ++side)
    if (shown_[side]) PaintAxis(painter, side);
}

void GraphValueAxes::PaintAxis(QPainter& painter, int side) const {
  const QValueAxis& axis = *Axis(side);
  const QRectF plot = chart_->plotArea();
  const double room = Room(side);
  // Qt Charts gives each axis whole pixels: its line on the plot's edge, rounded down.
  const double line =
      side == 0 ? std::trunc(plot.left() - room) + std::trunc(room) : std::trunc(plot.right());
  const double outer = side == 0 ? line - std::trunc(room) : line + std::trunc(room);
  const double outward = side == 0 ? -1 : 1;

  painter.save();
  painter.setPen(axis.linePen());
  painter.drawLine(QPointF(line, plot.top()), QPointF(line, plot.bottom()));

  const QFont font = axis.labelsFont();
  const double height = LineHeight(labels_, font);
  const double ascent = QFontMetricsF(font).ascent();
  const QColor ink = axis.labelsBrush().color();
  const QFont shown = AsTextItems(font);
  const Scale& scale = scales_[side];
  const double span = scale.max - scale.min;
  double lastTop = plot.bottom() + height;  // the top of the label drawn below
  for (double value : TickValues(scale)) {
    const double y = plot.bottom() - (value - scale.min) / span * plot.height();
    painter.setPen(axis.linePen());
    painter.drawLine(QPointF(line, y), QPointF(line + outward * kTick, y));
    const QString text = LabelText(axis, value);
    const double width = LabelWidth(axis, font, value);
    const double top = std::round(y - height / 2);
    // As Qt Charts does, a label that would cover the one below it is left out.
    if (top + height > lastTop + kOverlap) continue;
    lastTop = top;
    const double x = side == 0 ? std::round(line - kTick - width) : std::round(line + kTick);
    painter.setFont(shown);
    painter.setPen(ink);
    painter.drawText(QPointF(x + 2 * kTextMargin, top + kTextMargin + ascent), text);
  }

  const QString title = axis.titleText().simplified();
  if (!title.isEmpty()) {
    const QFont titleFont = axis.titleFont();
    const double across = LineHeight(titles_, titleFont);
    const double along = TextWidth(titles_, titleFont, title);
    // Read from bottom to top, centred on the plot, at the outer edge of the axis.
    const double left = side == 0 ? outer + kTolerance : outer - kTolerance - across;
    painter.translate(left, plot.center().y() + along / 2);
    painter.rotate(-90);
    painter.setFont(AsTextItems(titleFont));
    painter.setPen(axis.titleBrush().color());
    // A turned text lands half a pixel lower across than an upright one at the same place.
    painter.drawText(QPointF(2 * kTextMargin, 2 * kTextMargin + QFontMetricsF(titleFont).ascent()),
                     title);
  }
  painter.restore();
}

}  // namespace vard99
