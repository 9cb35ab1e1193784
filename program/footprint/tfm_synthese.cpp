/*
 * Compares two steps of one walkway acquisition, an upper and a lower one, as foot pictures, value
 * fields and curves on three shared charts. Prepare resets the steps and images, reads the rate
 * and step count from the library, then loads both sets of curves. A step button reloads only its
 * own half, while dragging on a chart goes through eventFilter to MoveCursor, which sets both
 * images and redraws everything. The step and image members are the shared state that painting and
 * the value fields read, so they must be set before any redraw.
 */
#include "footprint/tfm_synthese.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <variant>

#include "footprint/foot_glyph.h"
#include "footprint/synthese_axis.h"
#include "footprint/ui_tfm_synthese.h"
#include "measurements/t_mesures.h"
#include "platform/paint_box.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/main_window_link.h"
#include "shell/library_picture.h"
#include "shell/print_busy.h"
#include "shell/footprint_services.h"
#include "shell/foot.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The lower step's buttons carry the Tags 4 to 6, so Tag minus this base is the step index: Tag 5
// selects step 1.
constexpr int kLowerTagBase = 4;
constexpr int kChartMargin = 32;
constexpr int kTextTop = 5;
constexpr int kPanelGap = 32;
constexpr int kRightMargin = 48;
const QColor kUpperColour = Qt::red;
const QColor kLowerColour = QColor(0, 0, 128);

}  // namespace

TfmSynthese::TfmSynthese(Configuration& config, const TMesures& measures, bool milliseconds, int penWidth,
                         QWidget* parent)
    : QDialog(parent),
      config_(config),
      measures_(measures),
      milliseconds_(milliseconds),
      penWidth_(penWidth),
      ui_(std::make_unique<Ui::TfmSynthese>()) {
  ui_->setupUi(this);
  FormCreate();
}

TfmSynthese::~TfmSynthese() = default;

// Index 0 is surface, 1 mean pressure and 2 peak pressure. Other indices give null, so callers
// keep to 0..2.
GraphChart* TfmSynthese::Chart(int n) const {
  GraphChart* charts[] = {ui_->chSurf, ui_->chAvg, ui_->chMax};
  return n >= 0 && n < 3 ? charts[n] : nullptr;
}

void TfmSynthese::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);
  // A button group is exclusive by default, so one step at a time is checked in the upper row and,
  // independently, in the lower row.
  auto* upper = new QButtonGroup(this);
  auto* lower = new QButtonGroup(this);
  QToolButton* buttons[] = {ui_->B_Left1, ui_->B_Left2, ui_->B_Left3, ui_->B_Right1, ui_->B_Right2, ui_->B_Right3};
  for (int i = 0; i < 6; ++i) {
    QToolButton* b = buttons[i];
    footprint::SetTag(b, i + 1);
    b->setCheckable(true);
    (i < 3 ? upper : lower)->addButton(b);
    connect(b, &QToolButton::clicked, this, [this, b] { B_Left1Click(b); });
  }
  const char* titles[] = {"Surface", "Pression moyenne", "Pression maximale"};
  const char* upperNames[] = {"sSurfL", "sAvgL", "sMaxL"};
  const char* lowerNames[] = {"sSurfR", "sAvgR", "sMaxR"};
  for (int n = 0; n < 3; ++n) {
    GraphChart* chart = Chart(n);
    chart->SetTitle(QString::fromUtf8(titles[n]));
    // The order of creation matters: the upper step's curve becomes number 0 and the lower one's
    // number 1, the numbers used by LoadCurves, PointCount and ShowValues.
    chart->AddCurve(QString::fromLatin1(upperNames[n]))->SetColour(kUpperColour);
    chart->AddCurve(QString::fromLatin1(lowerNames[n]))->SetColour(kLowerColour);
    chart->SetAfterDraw([this, chart](QPainter& p, const QRectF& plot) { chSurfAfterDraw(p, plot, chart); });
    // The charts choose the image: their own zoom by dragging stays off.
    chart->viewport()->installEventFilter(this);
  }
  for (platform::PaintBox* box : {ui_->pbLeft, ui_->pbRight})
    box->setDrawRoutine([this](platform::PaintBox& b) { pbLeftPaint(b); });
  for (QLineEdit* field : {ui_->SurfL, ui_->PAvgL, ui_->PMaxL, ui_->SurfR, ui_->PAvgR, ui_->PMaxR})
    field->setReadOnly(true);
  connect(ui_->B_Print, &QAbstractButton::clicked, this, [this] {
    // Lives until the handler returns, so it spans the whole print call.
    const PrintBusy busy(ui_->B_Print);
    if (const auto& print = CurrentFootprintServices().printAnalysis) print(this);
  });
  ui_->sbQuit->hide();
  connect(ui_->sbQuit, &QAbstractButton::clicked, this, &QDialog::close);
  ApplyFormStyle(this, config_);
}

int32_t TfmSynthese::Key() const {
  return measures_.Slot(measures_.CurrentSlot).AcqKey;
}

void TfmSynthese::Prepare(const QString& caption) {
  setWindowTitle(caption);
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  UpperStep = 0;
  LowerStep = 1;
  // Both images start one past the slot's last image, not at a plotted point; MoveCursor later
  // replaces them.
  UpperImage = LowerImage = s.ImageCount + 1;
  Frequency = VDGetFreq(s.AcqKey);
  // The axis conversions take this rate, so a zero from the library becomes 1.
  if (Frequency == 0) Frequency = 1;
  uint8_t firstFoot = 0;
  int32_t steps = 0;
  if (VDGetSummaryDRCalculation(s.AcqKey, &firstFoot, &steps) < 1) {
    // Without a summary only the first button of each row is enabled, and the glyphs of the first
    // two buttons stay as they were.
    steps = 1;
  } else {
    footprint::ShowFootGlyph(ui_->B_Left1, firstFoot == kLeftFoot);
    footprint::ShowFootGlyph(ui_->B_Left2, firstFoot != kLeftFoot);
  }
  QToolButton* upper[] = {ui_->B_Left1, ui_->B_Left2, ui_->B_Left3};
  QToolButton* lower[] = {ui_->B_Right1, ui_->B_Right2, ui_->B_Right3};
  for (int n = 1; n <= 3; ++n) {
    // With two steps, for example, the third button of both rows is disabled.
    upper[n - 1]->setEnabled(n <= steps);
    lower[n - 1]->setEnabled(n <= steps);
  }
  // Feet alternate in a walk, so the third step shows the first one's glyph. This copy must come
  // before the lower row is copied from the upper, since B_Right3 takes its glyph from B_Left3.
  footprint::CopyGlyph(ui_->B_Left3, ui_->B_Left1);
  footprint::CopyGlyph(ui_->B_Right1, ui_->B_Left1);
  footprint::CopyGlyph(ui_->B_Right2, ui_->B_Left2);
  footprint::CopyGlyph(ui_->B_Right3, ui_->B_Left3);
  // The checked buttons must match UpperStep 0 and LowerStep 1 set above. Checking a button from
  // code does not emit clicked, so the curves are loaded explicitly below.
  ui_->B_Left1->setChecked(true);
  ui_->B_Right2->setChecked(true);
  LoadCurves(true);
  LoadCurves(false);
  for (int n = 0; n < 3; ++n) Chart(n)->SetPenWidth(penWidth_);
  Repaint();
}

int TfmSynthese::ShowModal(const QString& caption) {
  Prepare(caption);
  const int result = exec();
  if (const QWidget* main = footprint::MainWindow()) setWindowTitle(main->windowTitle());
  return result;
}

// Reloads one step's curve on all three charts. The curves are cleared before the query, so a
// failed or empty result leaves them empty instead of showing the previous step.
void TfmSynthese::LoadCurves(bool upper) {
  const int step = upper ? UpperStep : LowerStep;
  GraphCurve* curves[3];
  for (int n = 0; n < 3; ++n) {
    curves[n] = Chart(n)->Curve(upper ? 0 : 1);
    curves[n]->Clear();
  }
  TDrResultList list;
  if (VDResultDR(Key(), -1, step, &list) > 0) {
    int n = 0;
    for (const auto& entry : list) {
      const auto* rec = std::get_if<TDrResultRec>(&entry);
      // Entries of another type are skipped without advancing n, so image numbers count records
      // only and start at 1. Image 5 is therefore point 4 of each curve.
      if (rec == nullptr) continue;
      const double x = walkway::SynthesePointX(++n, milliseconds_, Frequency);
      curves[0]->Add(x, rec->F0);
      // The chart order differs from the field order: F2 goes to the mean pressure chart and F1 to
      // the peak pressure chart.
      curves[1]->Add(x, rec->F2);
      curves[2]->Add(x, rec->F1);
    }
  }
  for (GraphCurve* curve : curves) curve->SetActive(true);
  // Both steps share the bottom axis, so its title is set with the upper step alone.
  if (upper) {
    const QString title = milliseconds_ ? QStringLiteral("Temps (ms)") : QStringLiteral("Images");
    for (int n = 0; n < 3; ++n) Chart(n)->SetBottomTitle(title);
  }
}

// LoadCurves adds a point to all three curves for each record, so the surface chart's count holds
// for the other two.
int TfmSynthese::PointCount(bool upper) const {
  return Chart(0)->Curve(upper ? 0 : 1)->Count();
}

void TfmSynthese::B_Left1Click(QAbstractButton* sender) {
  // Only the half that the Tag names is reloaded and repainted. The image numbers are kept, so the
  // new step is shown at the image already chosen.
  const int tag = footprint::TagOf(sender);
  if (tag >= 1 && tag < kLowerTagBase) {
    UpperStep = tag - 1;
    LoadCurves(true);
    ui_->pbLeft->drawNow();
  } else if (tag >= kLowerTagBase && tag <= kLowerTagBase + 2) {
    LowerStep = tag - kLowerTagBase;
    LoadCurves(false);
    ui_->pbRight->drawNow();
  }
  ShowValues();
}

void TfmSynthese::pbLeftPaint(platform::PaintBox& box) {
  // One routine serves both boxes; the box's identity decides which step and image are requested.
  const bool upper = &box == ui_->pbLeft;
  box.ensureSize();
  PictureRequest foot;
  foot.kind = PictureKind::WalkFoot;
  foot.key = Key();
  foot.image = upper ? UpperImage : LowerImage;
  foot.step = upper ? UpperStep : LowerStep;
  foot.mode = ModeByte(DisplayMode::Normal);
  DrawPicture(box, foot);
}

void TfmSynthese::MoveCursor(double x) {
  // The axis position is turned into one image number, from which each step gets its own image
  // using its own point count. The two images can therefore differ when the steps differ in
  // length.
  const int c = walkway::SyntheseImageAt(x, milliseconds_, Frequency);
  const int images = measures_.Slot(measures_.CurrentSlot).ImageCount;
  UpperImage = walkway::SyntheseStepImage(c, PointCount(true), images);
  LowerImage = walkway::SyntheseStepImage(c, PointCount(false), images);
  Repaint();
}

void TfmSynthese::Repaint() {
  platform::PaintBox::drawNow({ui_->pbLeft, ui_->pbRight});
  // The charts are repainted too because the cursor line is drawn on them by chSurfAfterDraw.
  for (int n = 0; n < 3; ++n) Chart(n)->viewport()->update();
  ShowValues();
}

void TfmSynthese::ShowValues() {
  const auto show = [this](bool upper, QLineEdit* surface, QLineEdit* mean, QLineEdit* peak) {
    const int image = upper ? UpperImage : LowerImage;
    const int curve = upper ? 0 : 1;
    // Image n is read from point n - 1. An image outside the accepted range leaves the three
    // fields of that step unchanged.
    if (image >= PointCount(upper) || image < 1) return;
    surface->setText(QString::asprintf("%3.0f ", Chart(0)->Curve(curve)->Point(image - 1).y()));
    mean->setText(QString::asprintf("%4.1f", Chart(1)->Curve(curve)->Point(image - 1).y()));
    peak->setText(QString::asprintf("%4.1f", Chart(2)->Curve(curve)->Point(image - 1).y()));
  };
  show(true, ui_->SurfL, ui_->PAvgL, ui_->PMaxL);
  show(false, ui_->SurfR, ui_->PAvgR, ui_->PMaxR);
}

void TfmSynthese::chSurfAfterDraw(QPainter& painter, const QRectF& plot, GraphChart* chart) {
  // The painter belongs to the chart, so its pen is restored at the end.
  painter.save();
  const QFontMetrics metrics(painter.font());
  const double baseline = plot.top() + kTextTop + metrics.ascent();
  painter.setPen(Qt::red);
  painter.drawText(QPointF(plot.left() + kTextTop, baseline), QStringLiteral("Pied gauche"));
  painter.setPen(kLowerColour);
  const QString right = QStringLiteral("Pied droit");
  painter.drawText(QPointF(plot.right() - kTextTop - metrics.horizontalAdvance(right), baseline), right);
  // The cursor follows the upper image and uses the same conversion as the curve points, so it
  // stands at the x where LoadCurves put that image.
  const double x = walkway::SynthesePointX(UpperImage, milliseconds_, Frequency);
  const double at = chart->PixelIn(plot, QPointF(x, 0)).x();
  painter.setPen(QPen(Qt::gray, 1));
  painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
  painter.restore();
}

bool TfmSynthese::eventFilter(QObject* watched, QEvent* event) {
  for (int n = 0; n < 3; ++n) {
    GraphChart* chart = Chart(n);
    if (watched != chart->viewport()) continue;
    const QEvent::Type type = event->type();
    // Everything but press, move and release passes on, including the viewport's paint events.
    // Those three are consumed by returning true, which keeps the chart's own mouse handling out.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
      return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
      if (mouse->button() != Qt::LeftButton) return true;
      // A left press falls through to MoveCursor below, so a plain click chooses an image just as
      // a drag does.
      dragging_ = true;
    } else if (type == QEvent::MouseButtonRelease) {
      dragging_ = false;
      return true;
    }
    if (dragging_) MoveCursor(chart->ValueAt(mouse->position()).x());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfmSynthese::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TfmSynthese::FormResize() {
  const int h = height() - ui_->P_Titre->height();
  // Two charts get this height and the third takes the rest. With h = 900 it is 900 / 3 - 32 =
  // 268, and the last chart gets 900 - 2 * 268 = 364.
  const int third = h / 3 - kChartMargin;
  ui_->chSurf->setGeometry(0, 0, ui_->PanRight->width(), third);
  ui_->chAvg->setGeometry(0, third, ui_->PanRight->width(), third);
  ui_->chMax->setGeometry(0, 2 * third, ui_->PanRight->width(), std::max(0, h - 2 * third));
  // Side of the square foot pictures, the smaller of what width and height allow. With a width of
  // 1600, Panel3 at x = 8, h = 900 and a command bar 40 high, it is min(800 - 8, (900 - 80) / 2 -
  // 32) = 378. It never goes below 0 in a tiny window.
  const int s = std::max(0, std::min(width() / 2 - ui_->Panel3->x(), (h - 2 * ui_->panCmdL->height()) / 2 - kChartMargin));
  ui_->panCmdL->resize(s, ui_->panCmdL->height());
  // Each placement reads geometry set just before it: Panel3 follows panCmdL, panCmdR follows
  // Panel3 and Panel4 follows panCmdR. Changing the order would use stale positions.
  ui_->Panel3->setGeometry(ui_->Panel3->x(), ui_->panCmdL->y() + ui_->panCmdL->height(), s, s);
  ui_->pbLeft->resize(s, s);
  ui_->panDataL->move(ui_->Panel3->x() + s + 4, ui_->Panel3->y());
  ui_->panCmdR->setGeometry(ui_->Panel3->x(), ui_->Panel3->y() + s, s, ui_->panCmdR->height());
  ui_->Panel4->setGeometry(ui_->Panel3->x(), ui_->panCmdR->y() + ui_->panCmdR->height(), s, s);
  ui_->pbRight->resize(s, s);
  ui_->panDataR->setGeometry(ui_->Panel4->x() + s + 4, ui_->Panel4->y(), ui_->panDataR->width(), s);
  const int leftWidth = ui_->panDataR->x() + ui_->panDataR->width();
  ui_->PanLeft->setGeometry(0, ui_->P_Titre->height(), leftWidth, h);
  ui_->PanRight->setGeometry(leftWidth + kPanelGap, ui_->P_Titre->height(),
                             std::max(0, width() - leftWidth - kRightMargin), h);
  // The charts were first sized with the old width of PanRight, which has only now been set, so
  // their widths are applied again.
  ui_->chSurf->resize(ui_->PanRight->width(), third);
  ui_->chAvg->resize(ui_->PanRight->width(), third);
  ui_->chMax->resize(ui_->PanRight->width(), std::max(0, h - 2 * third));
}

}  // namespace vard99
