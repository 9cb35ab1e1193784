/*
 * Cuts both footprints into seven zones and plots four quantities per zone, with one ZoneLayout,
 * one paint box and four charts for each foot. Dragging a handle changes the layout, and
 * ComputeZones then turns it into plate cells, asks the library for the zone results and refills
 * that foot's curves. The left force chart also steers shownImage_, which both footprints and the
 * cursor line of the charts read when they draw. Layouts are held in box pixels, so box sizes and
 * layouts must be set before zones are computed.
 */
#include "footprint/tfrm_anal_zone.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "footprint/reference_force.h"
#include "settings/settings_model.h"
#include "footprint/tfm_analyse.h"
#include "footprint/ui_tfrm_anal_zone.h"
#include "footprint/zone_curves.h"
#include "measurements/force_percentage.h"
#include "measurements/t_mesures.h"
#include "platform/canvas.h"
#include "platform/paint_box.h"
#include "settings/zone_colours.h"
#include "shell/chart_pictures.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/tf_data.h"
#include "shell/unit_labels.h"
#include "shell/vard_application.h"
#include "shell/print_busy.h"
#include "shell/footprint_services.h"
#include "shell/foot.h"

namespace vard99 {

namespace {

using footprint::ZoneLayout;
using footprint::ZonePoint;

// The layout's margins around the foot boxes and charts.
constexpr int kBoxHeightMargin = 150;
constexpr int kGap = 16;
constexpr int kPanelWidthMargin = 48;
const QColor kSilver(192, 192, 192);
const QColor kCursorGrey(128, 128, 128);
constexpr int kHandleRadius = 5;
constexpr int kNumberFontSize = 18;
// Indexed by Quantity, so the order must follow that enum; FormCreate adds the units.
constexpr const char* kTitles[] = {"Force (%)", "Surface", "PMax", "PMoy"};

}  // namespace

// The configuration and the measures are kept by reference and must outlive the window. FormCreate
// uses the designed controls, so it has to come after setupUi.
TfrmAnalZone::TfrmAnalZone(Configuration& config, TMesures& measures, uint8_t penWidth,
                           QString caption, QWidget* parent)
    : QDialog(parent),
      config_(config),
      measures_(measures),
      ui_(std::make_unique<Ui::TfrmAnalZone>()),
      penWidth_(penWidth),
      caption_(std::move(caption)) {
  ui_->setupUi(this);
  FormCreate();
}

TfrmAnalZone::~TfrmAnalZone() = default;

platform::PaintBox* TfrmAnalZone::Box(int foot) const {
  return foot == kLeftFoot ? ui_->PBLeft : ui_->PBRight;
}

GraphChart* TfrmAnalZone::Chart(int foot, Quantity quantity) const {
  GraphChart* const left[] = {ui_->chForceLeft, ui_->chSurfLeft, ui_->chPmaxLeft, ui_->chPmoyLeft};
  GraphChart* const right[] = {ui_->chForceRight, ui_->chSurfRight, ui_->chPMaxRight,
                               ui_->chPmoyRight};
  return (foot == kLeftFoot ? left : right)[quantity];
}

void TfrmAnalZone::FormCreate() {
  const UnitLabels units = UnitLabelsFor(VDGetUnitPressure(), VDGetMesureSystem());
  for (int foot : {1, 2}) {
    for (int q = kForce; q <= kMeanPressure; ++q) {
      GraphChart* chart = Chart(foot, static_cast<Quantity>(q));
      QString title = QString::fromUtf8(kTitles[q]);
      if (q == kSurface) title += QStringLiteral(" (%1)").arg(units.Surface);
      if (q == kMaxPressure || q == kMeanPressure)
        title += QStringLiteral(" (%1)").arg(units.Pressure);
      chart->SetTitle(title);
      chart->SetZoomable(false);
      // A drag recomputes the foot's curves at every mouse move.
      chart->SetDrawCurvesItself(true);
      chart->SetPenWidth(penWidth_);
      // The curve at index k - 1 belongs to zone k, and ComputeZones relies on it.
      for (int k = 1; k <= footprint::kZoneCount; ++k) chart->AddCurve(QString::number(k));
      // The cursor line is drawn from shownImage_ at each painting, so moving it takes a repaint
      // and no change to the curves.
      chart->SetAfterDraw([this, chart](QPainter& painter, const QRectF& plot) {
        const double x = chart->PixelIn(plot, {static_cast<double>(shownImage_), 0}).x();
        painter.setPen(QPen(kCursorGrey, 1));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      });
      chart->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(chart, &QWidget::customContextMenuRequested, this, [this, chart](const QPoint& at) {
        // The menu is shared by the eight charts and popup returns at once, so the chart is
        // remembered here for the action that may follow.
        popupChart_ = chart;
        popGraph_->popup(chart->mapToGlobal(at));
      });
    }
    platform::PaintBox* box = Box(foot);
    // PBLeftPaint serves both boxes and tells the foot by this Tag: 0 for left, 1 for right.
    SetTag(box, foot - 1);
    // Without tracking, moves would arrive only while a button is held, and PBMouseMove could not
    // find the handle under the mouse before a press.
    box->setMouseTracking(true);
    box->installEventFilter(this);
    box->setDrawRoutine([this](platform::PaintBox& b) { PBLeftPaint(b); });
    box->setTransient([this, foot](QPainter& painter) { RectZonePaint(painter, foot); });
  }
  connect(ui_->chForceLeft, &GraphChart::Pressed, this,
          [this](QPointF value, Qt::MouseButton button) {
            if (button == Qt::LeftButton) chForceLeftMouseDown(value.x());
          });
  connect(ui_->chForceLeft, &GraphChart::MouseValue, this,
          [this](QPointF value) { chForceLeftMouseMove(value.x()); });
  // The press and the moves come as chart signals, while the release is caught in eventFilter,
  // which ends the tracking.
  ui_->chForceLeft->viewport()->installEventFilter(this);

  popGraph_ = new QMenu(this);
  popGraph_->setObjectName("PopGraph");
  const struct {
    const char* name;
    const char* text;
  } items[] = {{"PopCopieGraph", "Copier dans le presse papier"},
               {"PopSaveGraph", "Enregistrer dans un fichier"},
               {"popExportExcel", "Exporter les calculs dans Excel"}};
  for (const auto& item : items)
    popGraph_->addAction(QString::fromUtf8(item.text))->setObjectName(item.name);
  connect(control<QAction>("PopCopieGraph"), &QAction::triggered, this,
          [this] { PopCopieGraphClick(popupChart_); });
  connect(control<QAction>("PopSaveGraph"), &QAction::triggered, this,
          [this] { PopSaveGraphClick(popupChart_); });
  connect(control<QAction>("popExportExcel"), &QAction::triggered, this,
          [this] { popExportExcelClick(); });
  connect(ui_->B_Print, &QAbstractButton::clicked, this, [this] {
    const PrintBusy busy(ui_->B_Print);
    if (const auto& print = CurrentFootprintServices().printAnalysis) print(this);
  });
  ApplyFormStyle(this, config_);
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmAnalZone::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmAnalZone::FormShow() {
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  const int rows = std::max(1, s.PlateRows);
  stepX_ = ui_->PBLeft->width() / rows;
  stepY_ = ui_->PBLeft->height() / rows;
  const Settings* settings = CurrentSettings();
  for (int n = 1; n <= footprint::kZoneCount; ++n) {
    const auto i = static_cast<size_t>(n - 1);
    colours_[i] = settings != nullptr ? settings->Zone[i] : DefaultZoneColour(n);
  }
  // Set before the zones are computed, because ComputeZones hands this unit to CurvesOfZone.
  pressureUnit_ = VDGetUnitPressure();
  ComputeLeftZones();
  ComputeRightZones();
  shownImage_ = 1;
  setWindowTitle(config_.ApplicationTitle + QStringLiteral(" - ") + caption_);
  platform::PaintBox::drawNow({ui_->PBLeft, ui_->PBRight});
}

void TfrmAnalZone::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// Gives each foot a square box and shares the remaining width between its charts. A window 1500
// wide and 950 high gives a box side of (950 - 150) / 2 = 400, a panel 1500 - 400 - 48 = 1052 wide
// and charts of 526 by 200. The lower bound of 10 keeps the sizes positive in a tiny window.
void TfrmAnalZone::FormResize() {
  const int a = std::max(10, (height() - kBoxHeightMargin) / 2);
  ui_->PLeft->setGeometry(ui_->PLeft->x(), ui_->PLeft->y(), a, a);
  ui_->PRight->setGeometry(ui_->PLeft->x(), ui_->PLeft->y() + a + kGap, a, a);
  const int panelWidth = std::max(10, width() - a - kPanelWidthMargin);
  ui_->PanLeft->setGeometry(ui_->PLeft->x() + a + kGap, ui_->PLeft->y(), panelWidth, a);
  ui_->PanRight->setGeometry(ui_->PanLeft->x(), ui_->PRight->y(), panelWidth, a);
  for (int foot : {1, 2}) {
    Box(foot)->setGeometry(0, 0, a, a);
    const int w = panelWidth / 2, h = a / 2;
    Chart(foot, kForce)->setGeometry(0, 0, w, h);
    Chart(foot, kSurface)->setGeometry(w, 0, w, h);
    Chart(foot, kMaxPressure)->setGeometry(0, h, w, h);
    Chart(foot, kMeanPressure)->setGeometry(w, h, w, h);
    layouts_[static_cast<size_t>(foot - 1)].Reset(a, a, foot == kRightFoot);
  }
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  // At least one row, so that a slot without a plate does not divide by zero.
  const int rows = std::max(1, s.PlateRows);
  stepX_ = a / rows;
  stepY_ = a / rows;
  // Comes after the boxes and layouts have their new size, since ComputeZones takes the cell size
  // from the box width and the cells from the layout.
  ComputeLeftZones();
  ComputeRightZones();
  // The feet drawn again at the boxes' new size: the picture of the old size would leave
  // the new zone frame hanging past the footprint (a maximised window on a small screen).
  if (isVisible()) platform::PaintBox::drawNow({ui_->PBLeft, ui_->PBRight});
}

void TfrmAnalZone::LoadAcquisition() const {
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  TDoraResult ignored;
  VDResult(s.AcqKey, 1, 1, &ignored);
}

// Works through the seven zones of one foot: the layout gives the plate cells, VDResultZone the
// records, and CurvesOfZone the four value lists. Each value becomes a point whose x is its index
// in the list, counted from 0. An empty slot clears the foot's curves instead.
void TfrmAnalZone::ComputeZones(int foot) {
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  if (s.PlateRows == 0 || s.AcqKey == 0) {
    for (int q = kForce; q <= kMeanPressure; ++q) {
      GraphChart* chart = Chart(foot, static_cast<Quantity>(q));
      for (int i = 0; i < chart->CurveCount(); ++i) chart->Curve(i)->Clear();
    }
    return;
  }
  // Box pixels per plate row, kept as a fraction. With a box of 400 and 48 rows it is about 8.33;
  // a whole 8 would cover only 384 pixels and drift 16 off by the last row.
  const float cell = static_cast<float>(Box(foot)->width()) / static_cast<float>(s.PlateRows);
  const ZoneLayout& layout = Layout(foot);
  const bool dragging = dragging_[0] || dragging_[1];
  // During a drag the first step works the reference out and later steps reuse it. Outside a drag
  // it is worked out for this call and dropped below, so another acquisition can't inherit it.
  if (!dragging || !dragReference_) dragReference_ = footprint::MeasurementReferenceForce(s.AcqKey);
  const float reference = *dragReference_;
  if (!dragging) dragReference_.reset();
  LoadAcquisition();
  for (int k = 1; k <= footprint::kZoneCount; ++k) {
    const footprint::ZoneCells c = layout.Cells(k, cell);
    // The buffer is a member so that its memory serves all zones; clearing it keeps the previous
    // zone's records out of this one.
    work_.clear();
    VDResultZone(s.AcqKey, static_cast<uint8_t>(foot), c.firstLine, c.firstColumn, c.lineCount,
                 c.columnCount, &work_);
    const footprint::ZoneCurves curves = footprint::CurvesOfZone(work_, pressureUnit_, reference);
    const std::vector<double>* values[] = {&curves.force, &curves.surface, &curves.maxPressure,
                                           &curves.meanPressure};
    // Colours go by the number shown to the user, which ShownNumber derives from the zone and the
    // foot, while the curves stay indexed by the layout's own k.
    const QColor colour = ZoneColour(ZoneLayout::ShownNumber(k, foot == kRightFoot));
    for (int q = kForce; q <= kMeanPressure; ++q) {
      std::vector<QPointF> points;
      points.reserve(values[q]->size());
      for (size_t i = 0; i < values[q]->size(); ++i)
        points.emplace_back(static_cast<double>(i), (*values[q])[i]);
      GraphCurve* curve = Chart(foot, static_cast<Quantity>(q))->Curve(k - 1);
      // A zone the drag left as it was keeps its curves: only the changed ones go to the
      // charts again.
      curve->Replace(std::move(points));
      curve->SetColour(colour);
      curve->SetActive(true);
    }
  }
}

// Draws the footprint of either box through TfmAnalyse, lending it this window's foot and image by
// way of the shared slot. Both fields are put back afterwards, so code added between the change
// and the restoring must not return early, or the other users of the slot would see the wrong foot
// or image.
void TfrmAnalZone::PBLeftPaint(platform::PaintBox& box) {
  TfmAnalyse* view = LongLived<TfmAnalyse>();
  TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  box.ensureSize();
  if (view == nullptr || s.AcqKey == 0) return;
  VDInitDraw(&box, 0, 0, static_cast<uint16_t>(box.height()), static_cast<uint16_t>(box.width()));
  const uint8_t foot = TagOf(&box) == 0 ? 1 : 2;
  const uint8_t savedFoot = s.Foot;
  const int32_t savedImage = s.CurrentImage;
  s.Foot = foot;
  s.CurrentImage = shownImage_;
  view->Dessine(static_cast<int8_t>(measures_.CurrentSlot), false);
  s.Foot = savedFoot;
  s.CurrentImage = savedImage;
}

// Draws the dotted frame, two horizontal lines at handles 1 and 3 that make three bands, and a
// broken line through handles 1 to 4 that parts each band in two. The short vertical line down to
// handle 5 cuts one more zone out of the top band, which makes seven.
void TfrmAnalZone::RectZonePaint(QPainter& painter, int foot) const {
  const ZoneLayout& l = Layout(foot);
  platform::Canvas canvas(painter);
  const ZonePoint f0 = l.Frame(0), f1 = l.Frame(1), f2 = l.Frame(2), f3 = l.Frame(3);
  const ZonePoint h1 = l.Handle(1), h2 = l.Handle(2), h3 = l.Handle(3), h4 = l.Handle(4),
                  h5 = l.Handle(5);
  canvas.setPen(kSilver, 2, Qt::DotLine);
  canvas.moveTo(f0.x, f0.y);
  for (const ZonePoint& p : {f1, f2, f3, f0}) canvas.lineTo(p.x, p.y);
  canvas.line(f0.x, h1.y, f1.x, h1.y);
  canvas.line(f0.x, h3.y, f1.x, h3.y);
  canvas.moveTo(h1.x, f0.y);
  for (const ZonePoint& p : {h1, h2, h3, h4}) canvas.lineTo(p.x, p.y);
  canvas.lineTo(h4.x, f3.y);
  canvas.line(h5.x, f0.y, h5.x, h5.y);
  canvas.setPen(kSilver, 1);
  canvas.setBrush(kSilver);
  for (const ZonePoint& h : {h1, h2, h3, h4, h5})
    canvas.ellipse(h.x - kHandleRadius, h.y - kHandleRadius, h.x + kHandleRadius,
                   h.y + kHandleRadius);
  canvas.setNoBrush();
  QFont font = painter.font();
  font.setPointSize(kNumberFontSize);
  canvas.setFont(font);
  const int fontHeight = QFontMetrics(font).height();
  const bool right = foot == kRightFoot;
  const struct {
    int top, bottom, leftZone, rightZone;
  } bands[] = {{h3.y, f2.y, 1, 2}, {h1.y, h3.y, 3, 4}, {f0.y, h1.y, 5, 7}};
  const auto number = [&](int zone, int x, int y) {
    const int shown = ZoneLayout::ShownNumber(zone, right);
    canvas.setTextColor(ZoneColour(shown));
    canvas.textOut(x, y, std::to_string(shown));
  };
  for (const auto& b : bands) {
    // Centres the number in its band: from 100 to 200 with a font height of 30, y is 100 + (100 -
    // 30) / 2 = 135.
    const int y = b.top + ((b.bottom - b.top) - std::abs(fontHeight)) / 2;
    number(b.leftZone, f0.x - 15, y);
    number(b.rightZone, f1.x + 5, y);
  }
  // Zone 6 has its number inside the frame, so it is left out when handles 1 and 5 are too close.
  // On the left foot, with handle 1 at 100, handle 5 at 120 puts it at 105, while at 114 it would
  // fall at 99 and is skipped.
  if (right && h1.x + 2 < h5.x) number(6, h1.x + 2, f0.y + 2);
  if (!right && h5.x - 15 > h1.x) number(6, h5.x - 15, f0.y + 2);
}

bool TfrmAnalZone::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                     type == QEvent::MouseButtonRelease;
  if (watched == ui_->chForceLeft->viewport() && type == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    chForceLeftMouseUp();
  if (mouse && (watched == ui_->PBLeft || watched == ui_->PBRight)) {
    const auto* m = static_cast<QMouseEvent*>(event);
    const int foot = watched == ui_->PBLeft ? 1 : 2;
    const QPoint at = m->position().toPoint();
    if (type == QEvent::MouseButtonPress) PBMouseDown(foot, m->button());
    if (type == QEvent::MouseMove)
      PBMouseMove(foot, at.x(), at.y(), (m->buttons() & Qt::LeftButton) != 0);
    if (type == QEvent::MouseButtonRelease) PBMouseUp(foot, m->button(), at.x(), at.y());
    // Mouse events of the boxes end here and do not reach the boxes' own handlers. The release on
    // the chart's viewport is passed on, so the chart still receives it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// A drag starts only on a handle that an earlier move has selected; 0 means none. The old
// reference force is dropped so that the drag's first step works out its own.
void TfrmAnalZone::PBMouseDown(int foot, Qt::MouseButton button) {
  const size_t i = static_cast<size_t>(foot - 1);
  if (button == Qt::LeftButton && selected_[i] != 0) {
    dragging_[i] = true;
    dragReference_.reset();
  }
}

// Without a drag, this picks the handle under the mouse. During one the selection stays fixed,
// even if the mouse runs off the handle, and only this foot is computed again, and only when Drag
// reports a change.
void TfrmAnalZone::PBMouseMove(int foot, int x, int y, bool leftHeld) {
  const size_t i = static_cast<size_t>(foot - 1);
  platform::PaintBox* box = Box(foot);
  if (!dragging_[i]) {
    selected_[i] = layouts_[i].HandleAt(x, y);
    box->setCursor(selected_[i] != 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return;
  }
  if (!leftHeld || !layouts_[i].Drag(selected_[i], x, y)) return;
  ComputeZones(foot);
  box->update();
}

void TfrmAnalZone::PBMouseUp(int foot, Qt::MouseButton button, int x, int y) {
  const size_t i = static_cast<size_t>(foot - 1);
  if (button != Qt::LeftButton || !dragging_[i]) return;
  // Cleared before ComputeZones, which then sees no drag, works the reference out afresh and drops
  // it.
  dragging_[i] = false;
  if (!layouts_[i].Release(selected_[i], x, y, stepX_, stepY_)) return;
  Box(foot)->update();
  ComputeZones(foot);
}

void TfrmAnalZone::chForceLeftMouseDown(double axisValue) {
  // Set first, because chForceLeftMouseMove ignores values while not tracking; a plain click thus
  // moves the cursor too.
  tracking_ = true;
  chForceLeftMouseMove(axisValue);
}

void TfrmAnalZone::chForceLeftMouseMove(double axisValue) {
  if (!tracking_) return;
  // Images count from 1: an axis value of 12.4 shows image 12, and 0.3 rounds to 0 and is raised
  // to 1.
  SetShownImage(std::max(1, footprint::RoundEven(axisValue)));
}

void TfrmAnalZone::chForceLeftMouseUp() {
  tracking_ = false;
}

// Both footprints are redrawn at once for the new image, while the charts only need repainting for
// their cursor line.
void TfrmAnalZone::SetShownImage(int image) {
  shownImage_ = image;
  platform::PaintBox::drawNow({ui_->PBLeft, ui_->PBRight});
  RedrawCharts();
}

void TfrmAnalZone::RedrawCharts() {
  for (int foot : {1, 2})
    for (int q = kForce; q <= kMeanPressure; ++q)
      Chart(foot, static_cast<Quantity>(q))->viewport()->update();
}

void TfrmAnalZone::PopCopieGraphClick(GraphChart* chart) {
  CopyChartPicture(chart);
}

// A module given through setData comes before the application's. The result is null when there is
// neither, and PopSaveGraphClick then does nothing.
TF_Data* TfrmAnalZone::Data() const {
  if (data_ != nullptr) return data_;
  const VardApplication* app = VardApplication::Instance();
  return app != nullptr ? app->Data() : nullptr;
}

void TfrmAnalZone::PopSaveGraphClick(GraphChart* chart) {
  if (TF_Data* data = Data()) SaveChartPicture(chart, *data, config_.DocumentsFolder);
}

// The file name is fixed, so saving the second foot into the same folder replaces the first one's
// picture; the caller must use each before asking for the next.
bool TfrmAnalZone::SaveImage(platform::PaintBox* box, const std::filesystem::path& folder) {
  if (box == nullptr) return false;
  QImage picture = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
  for (int y = 0; y < picture.height(); ++y) {
    // The conversion to RGB32 gives four bytes per pixel, which lets a line be read as QRgb. The
    // mask leaves out the top byte, so 0xFF000000 counts as black and turns white, while
    // 0xFF010101 stays.
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (black & 0xFFFFFF)) line[x] = white;
  }
  return picture.save(QString::fromStdString((folder / "_system.bmp").string()), "BMP");
}

}  // namespace vard99
