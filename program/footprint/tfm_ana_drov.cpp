/*
 * Runs a page that shows one walk at a time, always reading it from the measurement store's
 * current slot. Showing the page claims the analysis drawing for its track box, loads the curves
 * and lays the page out; hiding hands the drawing back to the single view. That view also paints
 * the track and keeps the note, so the page needs it before the track can be drawn. The current
 * image travels both ways between slot and slider, and a tag on the slider marks the moves made by
 * code so that they are not written back. Mouse events on the track are forwarded by name to
 * another view, while those on the zoom overview are handled here.
 */
#include "footprint/tfm_ana_drov.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <variant>

#include "footprint/foot_glyph.h"
#include "footprint/tfm_analyse.h"
#include "footprint/ui_tfm_ana_drov.h"
#include "footprint/walkway_layout.h"
#include "measurements/t_mesures.h"
#include "platform/paint_box.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/foot.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "vardbox.h"

namespace vard99 {

namespace {

using footprint::AppWindow;

constexpr int kFirstColumnWidth = 59;
// VDGetPlateMeasure's answer for the walkway of two modules: its track is twice as
// long as it is high rather than three times.
constexpr int32_t kShortWalkway = 13;

// A missing entry and an entry holding another type both give 0, so callers can read a short or
// mixed result list without checking it first.
int32_t FirstInt(const TDrResultList& list, std::size_t index) {
  if (index >= list.size()) return 0;
  const auto* value = std::get_if<int32_t>(&list[index]);
  return value != nullptr ? *value : 0;
}

}  // namespace

TfmAnaDrov::TfmAnaDrov(Configuration& config, QWidget* parent)
    : QWidget(parent), config_(config), ui_(std::make_unique<Ui::TfmAnaDrov>()) {
  ui_->setupUi(this);
  FormCreate();
}

// The body runs while the note box still exists, as child widgets are deleted later by the QWidget
// base. The guarded pointer reads as null if the single view was destroyed first.
TfmAnaDrov::~TfmAnaDrov() {
  // The memo's focus-out on the way out must not reach the single view.
  if (single_ != nullptr) {
    ui_->ed_Note->removeEventFilter(single_);
    disconnect(ui_->ed_Note, nullptr, single_, nullptr);
  }
}

void TfmAnaDrov::FormCreate() {
  // No walk has the key -1 here: it stands for an empty chart, so the first AddSeries is not
  // skipped as already drawn.
  zoomLast_ = -1;
  zoomLeft_ = zoomTop_ = 0;
  curvesKey_ = -1;
  tmZoom_ = new QTimer(this);
  tmZoom_->setObjectName("tmZoom");
  // The countdown is read on the shared clock, so that it follows the program's time.
  tmZoom_->setInterval(50);
  connect(tmZoom_, &QTimer::timeout, this, [this] { ZoomTick(); });

  ui_->sgResults->setColumnWidth(0, kFirstColumnWidth);
  ui_->sgResults->horizontalHeader()->setMinimumSectionSize(1);
  ui_->lblVitesse->hide();
  ui_->edVitesse->hide();
  ui_->lblVitesseUnit->hide();
  for (QToolButton* indicator : {ui_->sb0, ui_->sb1, ui_->sb2}) indicator->setEnabled(false);
  ui_->TrackBar1->setTracking(true);

  ui_->pbTrack->setDrawRoutine([this](platform::PaintBox& box) { pbTrackPaint(box); });
  ui_->pbBGraph->setDrawRoutine([this](platform::PaintBox& box) { pbBGraphPaint(box); });
  // Tracking delivers moves with no button held, which the measuring cursor needs.
  ui_->pbTrack->setMouseTracking(true);
  ui_->pbZoom->setMouseTracking(true);
  for (QObject* o : {static_cast<QObject*>(ui_->pbTrack), static_cast<QObject*>(ui_->pbZoom)})
    o->installEventFilter(this);

  connect(ui_->tbZoom, &QSlider::valueChanged, this, [this] { tbZoomChange(); });
  connect(ui_->tbSpeed, &QSlider::valueChanged, this, [this] { tbSpeedChange(); });
  connect(ui_->TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });

  GraphChart* chart = ui_->Chart1;
  chart->SetTitle(QStringLiteral("Force (%)"));
  chart->SetMinimum(GraphChart::Axis::Left, -10);
  // The animation moves only the marker: the curves' picture is kept between images.
  chart->SetKeepPicture(true);
  chart->SetAfterDraw([this](QPainter& painter, const QRectF& plot) { Chart1AfterDraw(painter, plot); });

  setSingleView(LongLived<TfmAnalyse>());
  ApplyFormStyle(this, config_);
}

// A null view or the one already attached changes nothing, so FormCreate can pass on whatever the
// application has and a later call can still supply the view.
void TfmAnaDrov::setSingleView(TfmAnalyse* view) {
  if (view == nullptr || view == single_) return;
  single_ = view;
  single_->AttachNote(ui_->ed_Note);
  // The row titles are the single view's captions of the same results.
  const char* captions[] = {"L_SurfaceT", "L_PMoy", "L_PMAx"};
  // Only column 0 is written; FillResults puts the three steps in columns 1 to 3 in this same row
  // order, so both must change together. A caption that is not found leaves an empty title.
  for (int row = 0; row < 3; ++row) {
    const auto* label = NamedControlOf<QLabel>(single_, captions[row]);
    ui_->sgResults->setItem(row, 0, new QTableWidgetItem(label != nullptr ? label->text() : QString()));
  }
  // The selection stands outside the cells.
  ui_->sgResults->setCurrentCell(-1, -1);
  ui_->sgResults->clearSelection();
}

// The single view's measurements come first, then the main window's. The result can be null, and
// callers must check it.
TMesures* TfmAnaDrov::Mesures() const {
  if (single_ != nullptr) return single_->Mesures();
  const MainWindowLink* main = footprint::RealMainWindow();
  return main != nullptr ? main->Mesures() : nullptr;
}

GraphChart* TfmAnaDrov::Chart1() const {
  return ui_->Chart1;
}

void TfmAnaDrov::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TfmAnaDrov::FormShow() {
  footprint::ResetMainZoom();
  if (TMesures* m = Mesures()) m->AnalysisBox = ui_->pbTrack;
  AttachMainWindowPopup(ui_->pbTrack, MainPopup::Mesure);
  AttachMainWindowPopup(ui_->Chart1, MainPopup::Graph);
  AddSeries();
  FormResize();
}

void TfmAnaDrov::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The page leaves the analysis drawing to the view shown next.
  TMesures* m = Mesures();
  // The box is handed back only while it is still this page's: a view shown earlier in the switch
  // may already have claimed it, and its claim must stand.
  if (m != nullptr && m->AnalysisBox == ui_->pbTrack && single_ != nullptr)
    m->AnalysisBox = NamedControlOf<platform::PaintBox>(single_, "pbDessin2");
}

void TfmAnaDrov::AfficheResultats() {
  GereInfosAnaTrack();
}

void TfmAnaDrov::GereInfosAnaTrack() {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const TMesureSlot& s = m->Slot(m->CurrentSlot);
  if (s.Kind != MeasureKind::Walkway) return;
  uint8_t firstFoot = 0;
  int32_t steps = 0;
  // Anything below 1 counts as a failure here, and the step indicators then keep their previous
  // state.
  if (VDGetSummaryDRCalculation(s.AcqKey, &firstFoot, &steps) < 1)
    WriteAppLog("  fct GereInfosAnaTrack call VDGetSummaryDRCalculation error");
  else
    ShowSteps(firstFoot, steps);
  ShowCadence(s.AcqKey);
  ui_->pZoom->hide();
  // When the slider really moves, this fires tbZoomChange; at the minimum the zoom counts as off,
  // and the paint and slider handlers stop calling DrawZoom.
  ui_->tbZoom->setValue(ui_->tbZoom->minimum());
  const QString note = QString::fromStdString(s.MeasureNoteLine);
  // Setting the text signals a change just as typing does, so an identical note is left alone, and
  // otherwise the modified flag is saved and put back around the call.
  if (ui_->ed_Note->toPlainText() != note) {
    const bool modified = m->NoteModified;
    ui_->ed_Note->setPlainText(note);
    m->NoteModified = modified;  // shown, not typed
  }
  AddSeries();
  ui_->pbBGraph->drawNow();
}

// The feet alternate from the first one: with a left start the glyphs read left, right, left. Only
// steps that were taken are enabled, so a walk of 2 steps leaves the third indicator disabled.
void TfmAnaDrov::ShowSteps(uint8_t firstFoot, int32_t steps) {
  const bool leftFirst = firstFoot == kLeftFoot;
  footprint::ShowFootGlyph(ui_->sb0, leftFirst);
  footprint::ShowFootGlyph(ui_->sb1, !leftFirst);
  footprint::ShowFootGlyph(ui_->sb2, leftFirst);
  ui_->sb0->setEnabled(steps > 0);
  ui_->sb1->setEnabled(steps > 1);
  ui_->sb2->setEnabled(steps > 2);
}

void TfmAnaDrov::ShowCadence(int32_t key) {
  try {
    TDrResultList list;
    if (VDResultDR(key, -4, 0, &list) > 0) {
      // Both values arrive in hundredths: 11250 is shown as 112.5. With no result the fields keep
      // their former text.
      ui_->edVitesse->setText(QString::asprintf("%03.1f", FirstInt(list, 0) / 100.0));
      ui_->edCadence->setText(QString::asprintf("%03.1f", FirstInt(list, 1) / 100.0));
    }
  } catch (...) {
    WriteAppLog("Display Cadence Error");
  }
}

void TfmAnaDrov::NumImageChanged() {
  if (!isVisible()) return;
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const TMesureSlot& s = m->Slot(m->CurrentSlot);
  // With the tag at 1, TrackBar1Change skips writing the slider's position back to the slot, so
  // rounding in the slider scale cannot alter the current image.
  footprint::SetTag(ui_->TrackBar1, 1);
  ui_->TrackBar1->setValue(walkway::SliderOfImage(s.CurrentImage, s.ImageCount));
  // Needed although the handler also clears the tag: a value equal to the present one emits no
  // signal, and a tag left at 1 would swallow the user's next move.
  footprint::SetTag(ui_->TrackBar1, 0);
  MoveMarker();
  m->RefreshView(m->CurrentView);
}

void TfmAnaDrov::TrackBar1Change() {
  TMesures* m = Mesures();
  if (footprint::TagOf(ui_->TrackBar1) != 1 && m != nullptr) {
    TMesureSlot& s = m->Slot(m->CurrentSlot);
    s.CurrentImage = walkway::ImageOfSlider(ui_->TrackBar1->value(), s.ImageCount);
    ui_->pbTrack->drawNow();
  }
  footprint::SetTag(ui_->TrackBar1, 0);
  if (ui_->tbZoom->value() > ui_->tbZoom->minimum()) DrawZoom();
  MoveMarker();
}

void TfmAnaDrov::tbSpeedChange() {
  const TMesures* m = Mesures();
  if (m == nullptr) return;
  const auto interval =
      walkway::AnimationInterval(m->Slot(m->CurrentSlot).Frequency, ui_->tbSpeed->value());
  // Without an interval for this frequency and speed the timer keeps its present pace.
  if (interval) {
    if (auto* timer = footprint::MainAnimationTimer()) timer->setInterval(*interval);
    // Pending events are handled inside this call, so other handlers can run before it returns.
    QCoreApplication::processEvents();
  }
  WriteAppLog(" TfmAnaDrov.tbSpeedChange ");
}

void TfmAnaDrov::pbTrackPaint(platform::PaintBox& box) {
  if (footprint::MainClosing() || single_ == nullptr) return;
  // The single view's drawing of the current slot, into the track's rectangle.
  single_->pbDessin2Paint(&box);
  if (ui_->tbZoom->value() > ui_->tbZoom->minimum()) DrawZoom();
}

void TfmAnaDrov::pbBGraphPaint(platform::PaintBox& box) {
  const TMesures* m = Mesures();
  // A tag above 0 on the box suppresses the phases.
  if (m == nullptr || footprint::MainClosing() || footprint::TagOf(&box) > 0) return;
  box.ensureSize();
  VDDisplayDRPhases(&box, 0, 0, box.width(), box.height(), m->Slot(m->CurrentSlot).AcqKey, 0);
}

void TfmAnaDrov::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfmAnaDrov::FormResize() {
  const QWidget* fond = footprint::MainBackground();
  // With a main window present, layout waits until its background has a width; without one the
  // page lays itself out from its own size.
  if (footprint::MainClosing() || (footprint::MainWindow() != nullptr && (fond == nullptr || fond->width() <= 0)))
    return;
  const walkway::PageLayout page =
      walkway::LayOutPage(width(), height(), VDGetPlateMeasure() == kShortWalkway, ui_->pTrack->y(),
                          ui_->TrackBar1->height(), ui_->pbBGraph->height());
  const auto place = [](QWidget* w, const walkway::Box& b) { w->setGeometry(b.left, b.top, b.width, b.height); };
  place(ui_->pTrack, page.track);
  // Placing the panel does not size the box inside it, so the box is given the same extent
  // explicitly.
  ui_->pbTrack->resize(page.track.width, page.track.height);
  place(ui_->TrackBar1, page.slider);
  place(ui_->pbBGraph, page.phases);
  place(ui_->P_Graph, page.chart);
  ui_->Chart1->resize(page.chart.width, page.chart.height);
  ui_->pZoom->move(ui_->pTrack->x() + 1, ui_->pTrack->y() + 1);
  // The overview overlaps the track from one pixel inside its corner and must stay on top of it.
  ui_->pZoom->raise();
  if (isVisible()) platform::PaintBox::drawNow({ui_->pbTrack, ui_->pbBGraph});
}

void TfmAnaDrov::Repaint() {
  if (!isVisible()) return;
  platform::PaintBox::drawNow({ui_->pbTrack, ui_->pbBGraph});
  ui_->Chart1->viewport()->update();
}

bool TfmAnaDrov::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                     type == QEvent::MouseButtonRelease;
  if (watched == ui_->pbTrack && mouse) {
    PassMouseToPostureView(watched, event);
    if (type == QEvent::MouseButtonPress) footprint::FocusAnalysisToolBar();
  } else if (watched == ui_->pbZoom && mouse) {
    // The cast holds because the flag admits only press, move and release, which all carry a
    // QMouseEvent.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      pbZoomMouseDown(at);
    else if (type == QEvent::MouseMove)
      pbZoomMouseMove(at);
    else if (type == QEvent::MouseButtonRelease)
      pbZoomMouseUp(at);
  }
  // Handled events are passed on rather than consumed, so the boxes still get their own mouse
  // handling.
  return QWidget::eventFilter(watched, event);
}

// The measuring tools and the drag of the drawing are the posture view's.
void TfmAnaDrov::PassMouseToPostureView(QObject* box, QEvent* event) {
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  if (event->type() == QEvent::MouseMove) {
    if (ui_->pbTrack->cursor().shape() == Qt::SizeAllCursor) ui_->pbTrack->setCursor(Qt::ArrowCursor);
    CallNamed("TfmAnaKelmo", "pbDessin2MouseMove", Q_ARG(QObject*, box), Q_ARG(int, at.x()),
              Q_ARG(int, at.y()));
    return;
  }
  // The target is found at run time by these strings and argument types, so renaming the view or
  // its methods still compiles but breaks the forwarding.
  CallNamed("TfmAnaKelmo",
            event->type() == QEvent::MouseButtonPress ? "pbDessin2MouseDown" : "pbDessin2MouseUp",
            Q_ARG(QObject*, box), Q_ARG(int, static_cast<int>(mouse->button())), Q_ARG(int, at.x()),
            Q_ARG(int, at.y()));
}

}  // namespace vard99
