/*
 * Builds, wires and lays out the combined posture view, and turns its controls into changes of the
 * measurement model. The constructor creates the controls and connects them; showing the view
 * makes its paint box the model's analysis box, and each resize lays everything out again around a
 * square drawing. The display options ask the model to refresh its current view, while moves of
 * the split line recompute the results. An event filter shares mouse input between the split line,
 * the drawing area and the slot markers. The model is looked up at each use and may be absent, so
 * handlers test it first.
 */
#include "posture/tfm_ana_kelmo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "posture/tfm_video.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/split_line.h"
#include "footprint/tfm_analyse.h"
#include "platform/paint_box.h"
#include "posture/ui_tfm_ana_kelmo.h"
#include "shell/named_controls.h"
#include "shell/posture_services.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/library_switches.h"
#include "measurements/t_mesures.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

namespace {

using footprint::AppWindow;

// Margins of the layout around the drawing area.
constexpr int kFreeWidthMargin = 40;
constexpr int kFreeHeightMargin = 20;
constexpr int kDrawingGap = 15;
constexpr int kPanelGap = 4;
// FormResize counts the offsets of the two markers in parts of the drawing's side, this many to a
// side: 7 sideways and 11 down. A side of 768 thus gives 14 and 22 pixels.
constexpr int kMarkerUnits = 384;
constexpr int kSlotButtonCount = 4;

}  // namespace

// FormCreate reaches into controls that setupUi makes, so the order is fixed. The listener's
// number is kept for the destructor and stays -1 without a database.
TfmAnaKelmo::TfmAnaKelmo(Configuration& config, TF_Data* data, QWidget* parent)
    : QWidget(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmAnaKelmo>()) {
  ui_->setupUi(this);
  FormCreate();
  // An examination's weight may be edited while its measurement is shown.
  if (data_ != nullptr)
    examListener_ = data_->tExa.addListener([this](platform::db::Table::Change, int) { weightExam_.reset(); });
}

TfmAnaKelmo::~TfmAnaKelmo() {
  // The listener captures this view; left in place, the next change of the table would call into a
  // destroyed object.
  if (data_ != nullptr && examListener_ >= 0) data_->tExa.removeListener(examListener_);
  // The note memo's focus-out on the way out must not reach freed controls.
  if (noteHandler_) {
    ui_->ed_Note->removeEventFilter(noteHandler_);
    disconnect(ui_->ed_Note, nullptr, noteHandler_, nullptr);
  }
}

// A model given with setMeasures wins over the main window's. The main window is asked anew at
// each call, so one that appears later is found; without either the result is null and callers
// must test it.
TMesures* TfmAnaKelmo::Mesures() const {
  if (measures_ != nullptr) return measures_;
  const MainWindowLink* main = footprint::RealMainWindow();
  return main != nullptr ? main->Mesures() : nullptr;
}

void TfmAnaKelmo::FormCreate() {
  ui_->pbDessin2->setDrawRoutine([this](platform::PaintBox& box) { pbDessin2Paint(&box); });
  ui_->pbColor->setDrawRoutine([this](platform::PaintBox& box) { pbColorPaint(box); });
  // Without tracking, Qt reports mouse moves only while a button is held down.
  ui_->pbDessin2->setMouseTracking(true);
  for (QObject* o : {static_cast<QObject*>(ui_->pLigne), static_cast<QObject*>(ui_->pHauteur),
                     static_cast<QObject*>(ui_->pbDessin2)})
    o->installEventFilter(this);
  // The form must contain all eight controls, B_Ana_1 to P_Ana_4, since they are used as found.
  // The tag set here is what eventFilter later reads to recognise a slot marker.
  for (int n = 1; n <= kSlotButtonCount; ++n)
    for (const char* prefix : {"B_Ana_", "P_Ana_"}) {
      QWidget* marker = findChild<QWidget*>(QString::fromLatin1(prefix) + QString::number(n));
      footprint::SetTag(marker, n);
      marker->installEventFilter(this);
    }
  for (int n = 1; n <= kSlotButtonCount; ++n) {
    auto* button = findChild<QAbstractButton*>(QStringLiteral("B_Ana_%1").arg(n));
    connect(button, &QAbstractButton::clicked, this, [this, button] { B_MesClick(button); });
  }
  for (QCheckBox* box : {ui_->cbStato, ui_->cbPied, ui_->cbRisque, ui_->cbEllipse, ui_->cbNormes,
                         ui_->cbPente, ui_->cbGrille, ui_->cbStatoPied, ui_->cbStatoDora, ui_->cbCG})
    connect(box, &QCheckBox::clicked, this, [this] { cbStatoClick(); });
  connect(ui_->cbAxes, &QCheckBox::clicked, this, [this] { cbAxesClick(); });
  connect(ui_->cbRef, &QCheckBox::clicked, this, [this] { cbRefClick(); });
  connect(ui_->B_CG, &QAbstractButton::clicked, this, [this] { B_CGClick(); });
  // Qt emits activated only for a choice by the user, so filling or setting the list from code
  // does not run the handler.
  connect(ui_->cbBaseAna, &QComboBox::activated, this, [this] { cbBaseAnaChange(); });
  connect(ui_->tbSpeed, &QSlider::valueChanged, this, [this] { tbSpeedChange(); });
  // The note is edited and stored by the single footprint view's handlers.
  if (auto* single = LongLived<TfmAnalyse>()) {
    single->AttachNote(ui_->ed_Note);
    noteHandler_ = single;
  }

  ShowMarkersAndLine();
  // The reports draw the posture picture through this view.
  PostureServices services = CurrentPostureServices();
  // The other services are kept because the current set is taken, changed in this one entry and
  // stored again. The guarded pointer turns null when the view is destroyed, and the stored
  // function then does nothing.
  services.drawToFile = [view = QPointer<TfmAnaKelmo>(this)](int slot) {
    if (view) view->Dessine(slot, false, kOutputFile);
  };
  SetPostureServices(std::move(services));
  ApplyFormStyle(this, config_);
}

void TfmAnaKelmo::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TfmAnaKelmo::FormShow() {
  footprint::ResetMainZoom();
  if (TMesures* m = Mesures()) m->AnalysisBox = ui_->pbDessin2;
  AttachMainWindowPopup(ui_->pbDessin2, MainPopup::Mesure);
  // Unchecking from code does not emit clicked, so cbStatoClick does not run; the library switch
  // is therefore set by hand and both boxes are drawn afterwards.
  ui_->cbStatoDora->setChecked(false);
  LibrarySwitches::Set(LibrarySwitch::CopTrace, 0);
  ui_->pbDessin2->drawNow();
  ui_->pbColor->drawNow();
}

void TfmAnaKelmo::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfmAnaKelmo::FormResize() {
  const QWidget* main = footprint::MainWindow();
  const QWidget* fond = footprint::MainBackground();
  // While the main window exists but its background has no width yet, the layout waits for a later
  // call. With no main window at all it goes ahead.
  if (main != nullptr && (fond == nullptr || fond->width() <= 0)) return;
  const int w = width() - ui_->P_Info->width() - ui_->P_Dora_G->width() - ui_->P_Dora_D->width() -
                ui_->pColor->width() - kFreeWidthMargin;
  const int h = height() - ui_->pDessin2->y() - ui_->P_Bt->height() - kFreeHeightMargin;
  // Too little room leaves the previous geometry as it was rather than giving controls negative
  // sizes.
  if (w < 0 || h < 0) return;
  const int side = std::min(w, h);
  QFrame* drawing = ui_->pDessin2;
  // QRect's right() is the last pixel inside, x + width - 1, hence the + 1 here and below before a
  // gap is added.
  drawing->setGeometry(ui_->P_Dora_G->geometry().right() + 1 + kDrawingGap, drawing->y(), side, side);
  ui_->pbDessin2->setGeometry(0, 0, side, side);
  ui_->pColor->setGeometry(drawing->geometry().right() + 1, drawing->y(), ui_->pColor->width(), side);
  ui_->pbColor->resize(ui_->pColor->width(), side);
  ui_->P_Dora_D->setGeometry(ui_->pColor->geometry().right() + 1 + kPanelGap, ui_->P_Dora_G->y(),
                             ui_->P_Dora_G->width(), ui_->P_Dora_G->height());
  const int shift = 7 * side / kMarkerUnits;
  const int top = drawing->geometry().bottom() + 1 - ui_->Peson1->height() / 2 + 11 * side / kMarkerUnits;
  ui_->Peson1->move(drawing->x() - shift - ui_->Peson1->width() / 2, top);
  ui_->Peson2->move(drawing->geometry().right() + 1 + shift - ui_->Peson2->width() / 2, top);
  // A resize puts the split line back in the middle, whatever the user had chosen; SplitRatio is
  // set to 0.5 below so that the model agrees with the line.
  SplitLineOf().Place(side / 2, 50);
  TMesures* m = Mesures();
  if (m != nullptr) {
    m->SplitRatio = 0.5f;
    const TMesureSlot& s = m->Slot(m->CurrentSlot);
    if (s.AcqKey > 0 && s.Kind == MeasureKind::Coupled) AfficheResultats();
  }
  ui_->P_Bt->move(drawing->x() + (side - ui_->P_Bt->width()) / 2,
                  drawing->geometry().bottom() + 1 + kPanelGap);
  ui_->P_CalculsDora->move(ui_->P_Dora_G->x(), ui_->P_Dora_G->geometry().bottom() + 1 + kPanelGap);
  ui_->Peson1->raise();
  ui_->Peson2->raise();
}

SplitLine TfmAnaKelmo::SplitLineOf() const {
  return {ui_->pDessin2, ui_->pLigne, ui_->pHauteur};
}

void TfmAnaKelmo::ShowMarkersAndLine() {
  // The markers and the split line are placed for the unzoomed drawing, so any other zoom factor
  // hides them even when their boxes are checked.
  const bool real = footprint::MainZoom().factor == 1.0f;
  ui_->Peson1->setVisible(ui_->cbRef->isChecked() && real);
  ui_->Peson2->setVisible(ui_->cbRef->isChecked() && real);
  ui_->pLigne->setVisible(ui_->cbAxes->isChecked() && real);
  ui_->pHauteur->setVisible(ui_->cbAxes->isChecked() && real);
}

void TfmAnaKelmo::MajReperes() {
  ShowMarkersAndLine();
}

void TfmAnaKelmo::cbStatoClick() {
  const bool path = ui_->cbStato->isChecked() || ui_->cbCG->isChecked() ||
                    ui_->cbStatoPied->isChecked();
  // The risk display goes with a path: once the last of the three path options is off, it is
  // unchecked and disabled. Its clicked signal is not emitted by this, so the handler does not run
  // again.
  if (!path) ui_->cbRisque->setChecked(false);
  ui_->cbRisque->setEnabled(path);
  if (TMesures* m = Mesures()) m->RefreshView(m->CurrentView);
}

void TfmAnaKelmo::cbAxesClick() {
  ShowMarkersAndLine();
  if (TMesures* m = Mesures()) m->RefreshView(m->CurrentView);
}

void TfmAnaKelmo::cbRefClick() {
  ShowMarkersAndLine();
  if (TMesures* m = Mesures()) m->RefreshView(m->CurrentView);
}

void TfmAnaKelmo::B_CGClick() {
  ui_->P_CG->setVisible(ui_->B_CG->isChecked());
}

void TfmAnaKelmo::tbSpeedChange() {
  const TMesures* m = Mesures();
  const int position = ui_->tbSpeed->value();
  const int f = m != nullptr ? m->Slot(m->CurrentSlot).Frequency : 0;
  auto* timer = footprint::MainAnimationTimer();
  // The interval is the image period less 65 ms per slider step, at least 1 ms. At 10 Hz, position
  // 0 gives 100 ms, position 1 gives 35, and position 2 would give -30 and is held at 1. A
  // frequency of 0 leaves the timer alone and avoids the division.
  if (f != 0 && timer != nullptr) timer->setInterval(std::max(1, 1000 / f - 65 * position));
  for (QWidget* window : {static_cast<QWidget*>(LongLived<TfmAnalyse>()), static_cast<QWidget*>(LongLived<TfmVideo>())})
    if (auto* bar = NamedControlOf<QSlider>(window, "tbSpeed");
        bar != nullptr && bar->value() != position) {
      // Moving the other view's slider would emit its valueChanged and run that view's own
      // handler; the blocker keeps this a silent copy.
      const QSignalBlocker quiet(bar);
      bar->setValue(position);
    }
}

void TfmAnaKelmo::pLigneEndDrag(int y) {
  // The line must be moved first: AfficheResultats reads the new ratio from its position.
  SplitLineOf().Drop(y);
  AfficheResultats();
}

void TfmAnaKelmo::pHauteurDblClick() {
  SplitLineOf().Reset();
  // AfficheResultats hands the model's ratio to the split line when it asks for the new one, so
  // the old value must be gone before that call.
  if (TMesures* m = Mesures()) m->SplitRatio = 0.5f;
  AfficheResultats();
}

void TfmAnaKelmo::pbColorPaint(platform::PaintBox& box) {
  const TMesures* m = Mesures();
  if (m == nullptr) return;
  box.ensureSize();
  VDColorSample(&box, 0, 0, box.width(), box.height(), 2, 1,
                ModeByte(m->Slot(m->CurrentSlot).DisplayMode));
}

void TfmAnaKelmo::pbDessin2Click() {
  footprint::FocusAnalysisToolBar();
}

// The order matters: the split line is asked first and ends the event if it used it, then the
// drawing area takes all of its own events, and only the rest is checked for a slot tag. Whatever
// matches none goes on to QWidget.
bool TfmAnaKelmo::eventFilter(QObject* watched, QEvent* event) {
  if (SplitLineOf().Event(watched, event, draggingLine_, [this](int y) { pLigneEndDrag(y); },
                          [this] { pHauteurDblClick(); }))
    return true;
  if (watched == ui_->pbDessin2) return PaintBoxEvent(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    const int tag = footprint::TagOf(watched);
    if (tag >= 1 && tag <= kSlotButtonCount) {
      const auto* mouse = static_cast<const QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      B_MesMouseDown(watched, static_cast<int>(mouse->button()), static_cast<int>(mouse->modifiers()),
                     at.x(), at.y());
      // The right button only toggles the marker: the slot button stays as it was.
      return mouse->button() == Qt::RightButton;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vard99
