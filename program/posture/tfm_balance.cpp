/*
 * Shows live how the load is shared between the two feet. While the loop runs, a timer in the
 * window takes what the reader has gathered, and ShowReadings adds it to the histories and
 * statistics before redrawing curves, gauges, grids and bars from them. Start and the pause button
 * run the loop, and EndLoop stops timer and reader together; pausing, closing and destruction all
 * go through it. Histories and statistics grow in step and are emptied together by Reset, so
 * figures and curves cover the same readings.
 */
#include "posture/tfm_balance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>

#include "platform/prompt.h"
#include "posture/acq_cg_dora.h"
#include "posture/ui_tfm_balance.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/grid_cells.h"
#include "shell/main_window_link.h"
#include "shell/posture_services.h"

namespace vard99 {

namespace {

// Set by the constructor and cleared by the destructor; it does not own the window.
TfmBalance* current = nullptr;

constexpr int32_t kReadingPeriodMs = 20;
// With the half width of 2 the left bar covers -12 to -8 and the right one 7 to 11, both inside
// the hidden axis from -15 to 15.
constexpr double kBarX[2] = {-10, 9};  // left, right
constexpr double kBarHalfWidth = 2;
const QColor kLeftColour(40, 90, 200);
const QColor kRightColour(200, 50, 50);
constexpr const char* kRowTitles[3] = {"Max", "Moy", "Min"};
constexpr int kGridColumnWidth = 64;
constexpr int kGridRowHeight = 24;
// More points than the chart has pixels across draw nothing more.
constexpr size_t kShownPoints = 1000;
constexpr const char* kStartMessage = "Positionnez le patient en appui bi-podal !";

// The gauge's colour is kept in the Highlight role, which GaugeColour reads back for the report.
void SetGaugeColour(QProgressBar* gauge, const QColor& colour) {
  QPalette palette = gauge->palette();
  palette.setColor(QPalette::Highlight, colour);
  gauge->setPalette(palette);
}

}  // namespace

// The configuration and the reader are held by reference and must outlive the window, whose
// destructor may still have to stop the reader.
TfmBalance::TfmBalance(Configuration& config, TAcqCgDora& reader, QWidget* parent)
    : QDialog(parent), config_(config), reader_(reader), ui_(std::make_unique<Ui::TfmBalance>()) {
  ui_->setupUi(this);
  FormCreate();
  current = this;
}

TfmBalance::~TfmBalance() {
  // Ended here, while the widgets still exist, because EndLoop displays one last pass.
  if (timer_.isActive()) EndLoop();
  // If another window has registered itself since, its pointer is left in place.
  if (current == this) current = nullptr;
}

TfmBalance* TfmBalance::Current() {
  return current;
}

void TfmBalance::FormCreate() {
  // From the first opening on, the thread reads every 20 ms.
  reader_.SetPeriod(kReadingPeriodMs);
  for (QTableWidget* grid : {ui_->sgResG, ui_->sgResD}) {
    // The three rows whole, without scrolling.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int column = 0; column < 2; ++column) grid->setColumnWidth(column, kGridColumnWidth);
    for (int row = 0; row < 3; ++row) {
      grid->setRowHeight(row, kGridRowHeight);
      SetCell(grid, row, 0, QString::fromLatin1(kRowTitles[row]));
    }
    // Two columns of 64 and three rows of 24 plus the frame on both sides: a frame of 1 gives 130
    // by 74.
    grid->setFixedSize(2 * kGridColumnWidth + 2 * grid->frameWidth(), 3 * kGridRowHeight + 2 * grid->frameWidth());
    grid->setCurrentCell(-1, -1);
    grid->clearSelection();
  }
  SetGaugeColour(ui_->GaugeG, kLeftColour);
  SetGaugeColour(ui_->GaugeD, kRightColour);
  BuildChart();
  timer_.setInterval(kReadingPeriodMs);
  connect(&timer_, &QTimer::timeout, this, [this] { DisplayPass(); });
  connect(ui_->btStart, &QAbstractButton::clicked, this, [this] { btStartClick(); });
  connect(ui_->btPause, &QAbstractButton::clicked, this, [this] { btPauseClick(); });
  connect(ui_->btRAZ, &QAbstractButton::clicked, this, [this] { btRAZClick(); });
  connect(ui_->btPrint, &QAbstractButton::clicked, this, [this] { btPrintClick(); });
  // Applied before the chart takes its background, because the chart copies the window colour as
  // it stands at that moment.
  ApplyFormStyle(this, config_);
  // The chart in the window's colour; the report prints it on white.
  ui_->chP->chart()->setBackgroundBrush(palette().color(QPalette::Window));
  ui_->chP->setBackgroundBrush(palette().color(QPalette::Window));
}

// The chart takes over the axes and series added to it, and the view takes over the chart; the
// members keep plain pointers for later updates.
void TfmBalance::BuildChart() {
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("Poussée"));
  // The axis's numbers with the user's decimal separator, as every view shows them.
  chart->setLocalizeNumbers(true);
  chart->legend()->hide();
  auto* loads = new QValueAxis;
  loads->setRange(0, 120);
  loads->setTitleText(QStringLiteral("%"));
  auto* bottom = new QValueAxis;
  bottom->setRange(-15, 15);
  bottom->setVisible(false);
  // The curves run over the reading numbers, on an axis of their own.
  readingAxis_ = new QValueAxis;
  readingAxis_->setRange(0, 1);
  readingAxis_->setVisible(false);
  // The axes must be in the chart before a series is attached to them, and so must the series:
  // attachAxis has no effect on a series outside a chart.
  chart->addAxis(loads, Qt::AlignLeft);
  chart->addAxis(bottom, Qt::AlignBottom);
  chart->addAxis(readingAxis_, Qt::AlignBottom);
  for (bool left : {true, false}) {
    // Both edge lines start empty, so no bar is drawn until ShowBar gives them their points.
    auto* bar = new QAreaSeries(new QLineSeries, new QLineSeries);
    bar->setObjectName(left ? QStringLiteral("barG") : QStringLiteral("barD"));
    const QColor colour = left ? kLeftColour : kRightColour;
    bar->setColor(colour);
    bar->setBorderColor(colour.darker());
    chart->addSeries(bar);
    bar->attachAxis(bottom);
    bar->attachAxis(loads);
    (left ? barG_ : barD_) = bar;
  }
  for (bool left : {true, false}) {
    auto* serie = new QLineSeries;
    serie->setObjectName(left ? QStringLiteral("serieG") : QStringLiteral("serieD"));
    serie->setColor(left ? kLeftColour : kRightColour);
    chart->addSeries(serie);
    serie->attachAxis(readingAxis_);
    serie->attachAxis(loads);
    (left ? serieG_ : serieD_) = serie;
  }
  ui_->chP->setChart(chart);
  ui_->chP->setRubberBand(QChartView::NoRubberBand);
  ui_->chP->setInteractive(false);
}

QColor TfmBalance::GaugeColour(bool left) const {
  return (left ? ui_->GaugeG : ui_->GaugeD)->palette().color(QPalette::Highlight);
}

void TfmBalance::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Reset();
}

// Empties the display and what it is drawn from, but leaves the loop and the reader as they are.
void TfmBalance::Reset() {
  ui_->GaugeG->setValue(0);
  ui_->GaugeD->setValue(0);
  for (QAreaSeries* bar : {barG_, barD_}) {
    bar->upperSeries()->clear();
    bar->lowerSeries()->clear();
  }
  serieG_->clear();
  serieD_->clear();
  valuesG_.clear();
  valuesD_.clear();
  // The axis keeps a width of 1 even without readings.
  readingAxis_->setRange(0, 1);
  for (QTableWidget* grid : {ui_->sgResG, ui_->sgResD})
    for (int row = 0; row < 3; ++row) SetCell(grid, row, 1, QString());
  statsG_.Reset();
  statsD_.Reset();
}

// Starts or resumes the loop without a reset, so after a pause new readings continue the same
// curves.
void TfmBalance::RunAcquisition() {
  // Must be lowered before the timer starts, or the first pass would end the loop at once.
  stopLoop_ = false;
  reader_.Start();
  timer_.start(reader_.Period());
}

void TfmBalance::DisplayPass() {
  if (stopLoop_) {
    EndLoop();
    return;
  }
  ShowReadings(reader_.Take());
}

// The histories and statistics are extended first, since everything drawn afterwards reads them
// rather than the points of this pass.
void TfmBalance::ShowReadings(const BalanceTake& take) {
  const std::vector<BalancePoint> points = PassPoints(take);
  // No new reading, or nobody on the plate: the display keeps its last values.
  if (points.empty()) return;
  for (const BalancePoint& point : points) {
    valuesG_.push_back(point.left);
    valuesD_.push_back(point.right);
    statsG_.Append(point.left);
    statsD_.Append(point.right);
  }
  for (bool foot : {true, false}) ShowCurve(foot, points.size());
  // Readings are numbered from 0, so 250 of them span 0 to 249; a single one still gets the range
  // 0 to 1.
  readingAxis_->setRange(0, std::max<double>(1, double(statsG_.Count() - 1)));
  // A pass may bring several readings; the gauges show only the last, while the curves receive
  // them all.
  ui_->GaugeG->setValue(points.back().left);
  ui_->GaugeD->setValue(points.back().right);
  for (bool foot : {true, false}) {
    ShowStatistics(foot);
    ShowBar(foot);
  }
}

// Expects the new values to be in the history already. Up to 1000 values only the new ones are
// appended; beyond that the whole series is replaced at each pass.
void TfmBalance::ShowCurve(bool left, size_t added) {
  const std::vector<int>& values = Values(left);
  QLineSeries* serie = Serie(left);
  if (values.size() <= kShownPoints) {
    QList<QPointF> points;
    points.reserve(qsizetype(added));
    // With 130 values of which 5 are new, this appends numbers 125 to 129.
    for (size_t i = values.size() - added; i < values.size(); ++i) points.append(QPointF(double(i), values[i]));
    serie->append(points);
    return;
  }
  // A long history is drawn by its extremes: the same picture for a fraction of the points.
  QList<QPointF> points;
  // The points keep their reading numbers as x, so the reduced curve still fits the reading axis.
  for (size_t i : EnvelopeIndices(values, kShownPoints)) points.append(QPointF(double(i), values[i]));
  serie->replace(points);
}

void TfmBalance::ShowStatistics(bool left) {
  const FootStatistics& stats = Statistics(left);
  QTableWidget* grid = left ? ui_->sgResG : ui_->sgResD;
  SetCell(grid, 0, 1, QString::fromStdString(ShortestText(stats.Max())));
  SetCell(grid, 1, 1, QString::number(stats.Moy()));
  SetCell(grid, 2, 1, QString::fromStdString(ShortestText(stats.Min())));
}

// Two points at the maximum and two at the minimum enclose the bar: for the left foot, 40 and 60
// give a rectangle from x -12 to -8 between those heights.
void TfmBalance::ShowBar(bool left) {
  const FootStatistics& stats = Statistics(left);
  const double x = kBarX[left ? 0 : 1];
  QAreaSeries* bar = Bar(left);
  bar->upperSeries()->replace(QList<QPointF>{{x - kBarHalfWidth, stats.Max()}, {x + kBarHalfWidth, stats.Max()}});
  bar->lowerSeries()->replace(QList<QPointF>{{x - kBarHalfWidth, stats.Min()}, {x + kBarHalfWidth, stats.Min()}});
}

// The order matters: the timer stops first, then the reader, and only then is the remainder taken.
void TfmBalance::EndLoop() {
  stopLoop_ = true;
  timer_.stop();
  reader_.Stop();
  // What the thread read until it stopped is shown too.
  stopLoop_ = false;
  DisplayPass();
  stopLoop_ = true;
}

void TfmBalance::btStartClick() {
  platform::showMessage(kStartMessage, config_.ApplicationTitle.toStdString(),
                        platform::PromptIcon::Information);
  // From here on the pause button alone stops and resumes the loop.
  ui_->btStart->setEnabled(false);
  ui_->btPause->setEnabled(true);
  RunAcquisition();
}

// Borrows icon, hint and text from a main window button, so both look alike. An empty text there
// leaves the present one, and a missing button changes nothing.
void TfmBalance::TakeButtonLook(MainButton mainButton) {
  const auto* holder = footprint::MainButtonOf(mainButton);
  if (holder == nullptr) return;
  ui_->btPause->setIcon(holder->icon());
  ui_->btPause->setToolTip(holder->toolTip());
  if (!holder->text().isEmpty()) ui_->btPause->setText(holder->text());
}

void TfmBalance::btPauseClick() {
  // The button is checkable and already has its new state when the click arrives. Printing and
  // resetting are offered only during a pause.
  const bool paused = ui_->btPause->isChecked();
  ui_->btPrint->setEnabled(paused);
  ui_->btRAZ->setEnabled(paused);
  if (paused) {
    TakeButtonLook(MainButton::Animate);
    if (timer_.isActive()) EndLoop();
  } else {
    TakeButtonLook(MainButton::Pause);
    RunAcquisition();
  }
}

void TfmBalance::btRAZClick() {
  Reset();
}

void TfmBalance::btPrintClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ui_->btPrint->setEnabled(false);
  // With no print service set, the function is empty and the call is skipped. The button stays
  // disabled meanwhile, and every override cursor set needs its own restore.
  if (const auto& print = CurrentPostureServices().printBalance) print(this);
  ui_->btPrint->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

// QDialog sends Escape and the title bar's close button here too. The loop is ended before done
// closes the window.
void TfmBalance::reject() {
  if (timer_.isActive()) EndLoop();
  done(QDialog::Accepted);
}

}  // namespace vard99
