/*
 * Shows a dialog with three charts, surface, mean and peak pressure, each with one curve per foot,
 * beside two boxes holding the footprints of one image. FormCreate sets up the charts and fills
 * them from the measurement library by way of Key and Frequency. A left click or drag on a chart
 * goes through eventFilter to CursorAt, which sets cursorImage_, the state that the boxes, the
 * value fields and the cursor lines read when redrawn. FormResize lays the window out by hand
 * whenever it is shown or resized.
 */
#include "footprint/tfm_graph_dyn_lr.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "footprint/slot_display_keeper.h"
#include "footprint/tfm_analyse.h"
#include "footprint/ui_tfm_graph_dyn_lr.h"
#include "shell/value_format.h"
#include "measurements/t_mesures.h"
#include "platform/paint_box.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/unit_labels.h"
#include "shell/print_busy.h"
#include "shell/footprint_services.h"
#include "vardbox.h"

namespace vard99 {

namespace {

const QColor kLeftColour(255, 0, 0);
const QColor kRightColour(0, 0, 128);

void Colour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

TfmGraphDynLR::TfmGraphDynLR(Configuration& config, TMesures& model, const GraphValues& graph,
                             QWidget* parent)
    : QDialog(parent), config_(config), model_(model), graph_(graph),
      ui_(std::make_unique<Ui::TfmGraphDynLR>()) {
  ui_->setupUi(this);
  setObjectName("TfmGraphDynLR");
  FormCreate();
}

// Defined here because the header only declares Ui::TfmGraphDynLR, and the unique_ptr needs the
// complete type to delete it.
TfmGraphDynLR::~TfmGraphDynLR() = default;

GraphChart* TfmGraphDynLR::chSurf() const {
  return ui_->chSurf;
}
GraphChart* TfmGraphDynLR::chAvg() const {
  return ui_->chAvg;
}
GraphChart* TfmGraphDynLR::chMax() const {
  return ui_->chMax;
}

int32_t TfmGraphDynLR::Key() const {
  return model_.Slot(model_.CurrentSlot).AcqKey;
}

int TfmGraphDynLR::Frequency() const {
  // A recording without a frequency counts one image a millisecond rather than divide by 0.
  const int f = VDGetFreq(Key());
  return f > 0 ? f : 1;
}

int TfmGraphDynLR::ShowModal(const QString& caption) {
  setWindowTitle(caption);
  setWindowState(windowState() | Qt::WindowMaximized);
  return exec() == QDialog::Accepted ? 1 : 2;
}

void TfmGraphDynLR::FormCreate() {
  const std::pair<GraphChart*, int> charts[] = {{ui_->chSurf, 1}, {ui_->chAvg, 2}, {ui_->chMax, 3}};
  const char* const titles[] = {QT_TR_NOOP("Surface"), QT_TR_NOOP("Pression moyenne"),
                                QT_TR_NOOP("Pression maximale")};
  // q serves as the chart's tag, as the quantity for FillCurves and, less one, as the index into
  // titles, so both arrays must keep the same order.
  for (const auto& [chart, q] : charts) {
    footprint::SetTag(chart, q);
    chart->SetZoomable(false);
    // The charts' items take no mouse: the cursor is the window's own.
    chart->setInteractive(false);
    chart->SetPenWidth(graph_.PenWidth);
    chart->SetTitle(tr(titles[q - 1]));
    const QString name = q == 1 ? "sSurf" : q == 2 ? "sAvg" : "sMax";
    // Left first, then right: FillCurves finds the curves by position, 0 for the left foot and 1
    // for the right.
    chart->AddCurve(name + "L")->SetColour(kLeftColour);
    chart->AddCurve(name + "R")->SetColour(kRightColour);
    chart->setCursor(Qt::PointingHandCursor);
    // Mouse events arrive at the viewport rather than at the chart itself, so the filter sits
    // there and eventFilter compares against it.
    chart->viewport()->installEventFilter(this);
    // A plain copy of the pointer, since the lambda outlives this loop and its variables.
    GraphChart* self = chart;
    chart->SetAfterDraw([this, self](QPainter& p, const QRectF& plot) { DrawCursor(self, p, plot); });
    FillCurves(chart, q);
  }
  const UnitLabels& u = config_.Units;
  for (QLabel* l : {ui_->lblSurfL, ui_->lblSurfR}) l->setText(u.Surface);
  for (QLabel* l : {ui_->lblPAvgL, ui_->lblPMaxL, ui_->lblPAvgR, ui_->lblPMaxR}) l->setText(u.Pressure);
  ui_->chSurf->SetLeftTitle(u.Surface);
  ui_->chAvg->SetLeftTitle(u.Pressure);
  ui_->chMax->SetLeftTitle(u.Pressure);
  Colour(ui_->P_TitreL, kLeftColour);
  Colour(ui_->P_TitreR, kRightColour);
  // Must be set before ShowCursorValues below, which reads it. The start is one past the slot's
  // image count, until a click on a chart calls CursorAt.
  cursorImage_ = model_.Slot(model_.CurrentSlot).ImageCount + 1;
  for (platform::PaintBox* box : {ui_->pbDessin_L, ui_->pbDessin_R}) {
    footprint::SetTag(box, box == ui_->pbDessin_L ? 1 : 2);
    box->setDrawRoutine([this](platform::PaintBox& b) { pbDessin_LPaint(b); });
    AttachMainWindowPopup(box, MainPopup::PaintBox);
  }
  for (GraphChart* chart : {ui_->chSurf, ui_->chAvg, ui_->chMax}) AttachMainWindowPopup(chart, MainPopup::Graph);
  for (QWidget* panel : {ui_->pDessin_L, ui_->pDessin_R}) {
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::black);
    panel->setPalette(palette);
  }
  connect(ui_->btnPrint, &QAbstractButton::clicked, this, [this] {
    const PrintBusy busy(ui_->btnPrint);
    if (const auto& print = CurrentFootprintServices().printAnalysis) print(this);
  });
  ShowCursorValues();
  ApplyFormStyle(this, config_);
}

// Rebuilds both curves of a chart from VDResult, which is asked for images from 1 to n and for
// feet 1 and 2. Each curve is cleared first, so a repeated call does not double its points.
void TfmGraphDynLR::FillCurves(GraphChart* chart, int quantity) {
  chart->SetAutomatic(GraphChart::Axis::Bottom);
  chart->SetAutomatic(GraphChart::Axis::Left);
  chart->SetBottomTitle(graph_.Images ? tr("Images") : tr("Temps (ms)"));
  const int32_t key = Key();
  const int n = VDNbImg(key);
  const int f = Frequency();
  for (uint8_t half : {1, 2}) {
    GraphCurve* curve = chart->Curve(half - 1);
    curve->Clear();
    curve->SetActive(true);
    for (int i = 1; i <= n; ++i) {
      TDoraResult r;
      VDResult(key, static_cast<uint16_t>(i), half, &r);
      // On the time axis image i stands at i * 1000 / f: at 50 images a second, image 10 lies at
      // 200 ms. CursorAt inverts this rule and DrawCursor repeats it, so the three must change
      // together.
      const double x = graph_.Images ? i : i * 1000.0 / f;
      const float y = quantity == 1 ? r.Surface : quantity == 2 ? r.PMoy : r.PMax;
      curve->Add(x, y);
    }
  }
}

void TfmGraphDynLR::ShowCursorValues() {
  const std::string surface = SurfaceFormat(), pressure = PressureFormat();
  const auto show = [&](uint8_t half, QLineEdit* s, QLineEdit* peak, QLineEdit* mean) {
    TDoraResult r;
    VDResult(Key(), static_cast<uint16_t>(cursorImage_), half, &r);
    s->setText(QString::fromStdString(FormatValue(surface, r.Surface)));
    peak->setText(QString::fromStdString(FormatValue(pressure, r.PMax)));
    mean->setText(QString::fromStdString(FormatValue(pressure, r.PMoy)));
  };
  show(1, ui_->SurfL, ui_->PMaxL, ui_->PAvgL);
  show(2, ui_->SurfR, ui_->PMaxR, ui_->PAvgR);
}

void TfmGraphDynLR::CursorAt(double x) {
  const double image = graph_.Images ? x : x * Frequency() / 1000.0;
  // Keeps the nearest image: a click at 187 ms with 50 images a second gives 9.35, so image 9. A
  // value left of the first image gives 1, because images count from 1.
  cursorImage_ = std::max(1, static_cast<int>(std::nearbyint(image)));
  // The boxes and the fields are renewed at once from the new cursorImage_; the charts follow when
  // Qt next repaints their viewports and DrawCursor runs.
  platform::PaintBox::drawNow({ui_->pbDessin_L, ui_->pbDessin_R});
  ShowCursorValues();
  for (GraphChart* chart : {ui_->chSurf, ui_->chAvg, ui_->chMax}) chart->viewport()->update();
}

bool TfmGraphDynLR::eventFilter(QObject* watched, QEvent* event) {
  GraphChart* chart = nullptr;
  for (GraphChart* c : {ui_->chSurf, ui_->chAvg, ui_->chMax})
    if (watched == c->viewport()) chart = c;
  if (chart == nullptr) return QDialog::eventFilter(watched, event);
  // Null for anything but a mouse event, so it is dereferenced only once the type has shown a
  // press or a move.
  const auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    dragging_ = true;
    CursorAt(chart->ValueAt(mouse->position()).x());
  } else if (event->type() == QEvent::MouseMove && dragging_) {
    CursorAt(chart->ValueAt(mouse->position()).x());
  } else if (event->type() == QEvent::MouseButtonRelease) {
    dragging_ = false;
  }
  return QDialog::eventFilter(watched, event);
}

void TfmGraphDynLR::DrawCursor(GraphChart* chart, QPainter& p, const QRectF& plot) const {
  p.save();
  QFont bold = p.font();
  bold.setBold(true);
  p.setFont(bold);
  p.setBrush(Qt::NoBrush);
  const QString left = tr("Pied gauche"), right = tr("Pied droit");
  const QFontMetrics metrics(bold);
  // The chart layer clips what it draws after the curves to the plot: the captions stand
  // 5 pixels inside its top edge.
  const double baseline = plot.top() + 5 + metrics.ascent();
  p.setPen(kLeftColour);
  p.drawText(QPointF(plot.left() + 4, baseline), left);
  p.setPen(kRightColour);
  // Aligned right by its measured width: with the plot's right edge at 500 and a caption 60 wide,
  // the text starts at 436.
  p.drawText(QPointF(plot.right() - metrics.horizontalAdvance(right) - 4, baseline), right);
  const double at = graph_.Images ? cursorImage_ : cursorImage_ * 1000.0 / Frequency();
  const double x = chart->PixelIn(plot, QPointF(at, 0)).x();
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  const double zero = chart->PixelIn(plot, QPointF(0, 0)).y();
  if (zero > plot.top() && zero < plot.bottom()) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
  }
  p.restore();
}

// Serves both boxes, tag 1 for the left foot and anything else for the right. The long-lived
// TfmAnalyse does the drawing; without it, for a slot that is not dynamic or while the main window
// closes, nothing is drawn.
void TfmGraphDynLR::pbDessin_LPaint(platform::PaintBox& box) {
  const TMesureSlot& slot = model_.Slot(model_.CurrentSlot);
  if (slot.Kind != MeasureKind::Dynamic || footprint::MainClosing()) return;
  auto* single = LongLived<TfmAnalyse>();
  if (single == nullptr) return;
  const uint8_t foot = footprint::TagOf(&box) == 1 ? 1 : 2;
  // Named so that it lives until the paint call below has returned; an unnamed temporary would be
  // gone before it.
  const SlotDrawingScope scope(model_, model_.CurrentSlot, foot, cursorImage_);
  single->pbDessin2Paint(&box);
}

// Sizes everything from the height below panRight's top. With 750 pixels there, each foot panel is
// a square of 750 / 2 - 8 = 367, the second one starting at 371, and the two upper charts get 750
// / 3 - 32 = 218 each. The lowest chart takes the remaining 314. The lower limits keep the sizes
// positive in a very small window.
void TfmGraphDynLR::FormResize() {
  const int client = height() - ui_->panRight->y();
  const int third = std::max(60, client / 3 - 32);
  ui_->panLeft->resize(ui_->panLeft->width(), std::max(200, client));
  const int a = std::max(60, ui_->panLeft->height() / 2 - 8);
  ui_->pDessin_L->setGeometry(4, 0, a, a);
  ui_->pDessin_R->setGeometry(4, a + 4, a, a);
  ui_->pbDessin_L->setGeometry(2, 2, a - 4, a - 4);
  ui_->pbDessin_R->setGeometry(2, 2, a - 4, a - 4);
  ui_->panDataL->move(a + 10, 0);
  ui_->panDataR->setGeometry(a + 10, ui_->pDessin_R->y(), ui_->panDataR->width(), ui_->panDataR->height());
  const int leftWidth = a + 10 + ui_->panDataR->width();
  ui_->panLeft->resize(leftWidth, ui_->panLeft->height());
  ui_->panRight->setGeometry(leftWidth + 32, ui_->panRight->y(), std::max(100, width() - leftWidth - 48),
                             ui_->panLeft->height());
  ui_->chSurf->setGeometry(0, 0, ui_->panRight->width(), third);
  ui_->chAvg->setGeometry(0, third, ui_->panRight->width(), third);
  ui_->chMax->setGeometry(0, 2 * third, ui_->panRight->width(), std::max(60, ui_->panRight->height() - 2 * third));
  ui_->P_Titre->resize(width(), ui_->P_Titre->height());
  // The boxes keep the picture of their former size until drawn again.
  if (isVisible()) platform::PaintBox::drawNow({ui_->pbDessin_L, ui_->pbDessin_R});
}

void TfmGraphDynLR::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormResize();
}

void TfmGraphDynLR::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

}  // namespace vard99
