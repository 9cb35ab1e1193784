/*
 * Draws one row of 3D bars in a widget and renders them to an image. The constructor makes the
 * chart only where an OpenGL context can be had; elsewhere graph_ stays null, SetBars just keeps
 * its data and Picture returns a null image. With a chart, each SetBars throws away the series and
 * labels of the call before and builds them anew from the data.
 */
#include "records/stat_bars_3d.h"

#include <Q3DBars>
#include <QCustom3DLabel>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <algorithm>

namespace vard99 {

namespace {

// The 3D chart needs OpenGL; window-less platforms give its window no surface to draw in.
bool OpenGlAvailable() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
  // Made only to learn whether a context can be created; it is dropped on return.
  QOpenGLContext context;
  return context.create();
}

}  // namespace

struct StatBars3D::Graph {
  Q3DBars* bars = nullptr;
  QWidget* container = nullptr;
};

StatBars3D::StatBars3D(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ch3D"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!OpenGlAvailable()) return;
  graph_ = new Graph;
  graph_->bars = new Q3DBars();
  graph_->bars->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
  graph_->bars->setSelectionMode(QAbstract3DGraph::SelectionNone);
  graph_->bars->setMultiSeriesUniform(true);
  graph_->bars->setBarThickness(1.0f);
  graph_->bars->setBarSpacing(QSizeF(0.6, 0.6));
  Q3DTheme* theme = graph_->bars->activeTheme();
  theme->setType(Q3DTheme::ThemeUserDefined);
  theme->setBackgroundEnabled(false);
  theme->setWindowColor(Qt::white);
  theme->setLabelTextColor(Qt::black);
  theme->setLabelBackgroundEnabled(false);
  theme->setLabelBorderEnabled(false);
  theme->setGridEnabled(true);
  theme->setGridLineColor(QColor(200, 200, 200));
  theme->setColorStyle(Q3DTheme::ColorStyleUniform);
  graph_->bars->valueAxis()->setLabelFormat(QStringLiteral("%d"));
  graph_->bars->columnAxis()->setLabelAutoRotation(90);
  graph_->bars->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetIsometricRightHigh);
  graph_->container = QWidget::createWindowContainer(graph_->bars, this);
  graph_->container->setObjectName(QStringLiteral("ch3DView"));
  layout->addWidget(graph_->container);
}

StatBars3D::~StatBars3D() {
  delete graph_;  // the window container owns the graph's window
}

void StatBars3D::SetBars(const StatBars& bars) {
  bars_ = bars;
  if (graph_ == nullptr) return;
  Q3DBars* graph = graph_->bars;
  // seriesList() returns a copy of the list, so removing inside the loop does not disturb it.
  for (QBar3DSeries* s : graph->seriesList()) {
    graph->removeSeries(s);
    delete s;
  }
  graph->removeCustomItems();
  const int count = int(bars.values.size());
  // One series per colour, as a bar of the data has no colour of its own: with a colour
  // per bar ("Colorier"), the series stand side by side in each place, each bar narrower.
  std::vector<QColor> colours;
  for (const QColor& c : bars.colours)
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  for (const QColor& colour : colours) {
    auto* series = new QBar3DSeries;
    series->setName(bars.title);
    series->setBaseColor(colour);
    series->setMesh(QAbstract3DSeries::MeshBar);
    // Each series has a full row, with 0 where the bar is of another colour, so the places line
    // up: heights 3, 5, 2 in red, blue, red give a red row 3, 0, 2 and a blue row 0, 5, 0. A value
    // without a colour is 0 in each series.
    auto* row = new QBarDataRow(count);
    for (int i = 0; i < count; ++i)
      (*row)[i].setValue(size_t(i) < bars.colours.size() && bars.colours[size_t(i)] == colour
                             ? float(bars.values[size_t(i)])
                             : 0.0f);
    auto* array = new QBarDataArray;
    array->append(row);
    // The proxy now owns the array and its row, as the graph owns the series it is given.
    series->dataProxy()->resetArray(array, QStringList{bars.title}, bars.categories);
    graph->addSeries(series);
  }
  graph->valueAxis()->setRange(0, float(bars.top));
  // Whole counts only, a mark at each of the chart's steps.
  graph->valueAxis()->setSegmentCount(std::max(1, bars.ticks - 1));
  graph->valueAxis()->setSubSegmentCount(1);
  graph->rowAxis()->setLabels({bars.title});
  graph->columnAxis()->setLabels(bars.categories);
  for (int i = 0; i < count && i < bars.marks.size(); ++i) {
    if (bars.marks[i].isEmpty()) continue;
    auto* mark = new QCustom3DLabel;
    mark->setText(bars.marks[i]);
    // In the axes' units: the bar's place across, and 5 percent of the top above its height, so a
    // bar of 8 under a top of 10 has its mark at 8.5.
    mark->setPosition(QVector3D(float(i), float(bars.values[size_t(i)] + bars.top * 0.05), 0));
    mark->setFacingCamera(true);
    mark->setScaling(QVector3D(0.6f, 0.6f, 0.6f));
    mark->setTextColor(Qt::black);
    mark->setBackgroundEnabled(false);
    mark->setBorderEnabled(false);
    graph->addCustomItem(mark);
  }
}

QImage StatBars3D::Picture(const QSize& size) const {
  if (graph_ == nullptr) return {};
  return graph_->bars->renderToImage(0, size);
}

}  // namespace vard99
