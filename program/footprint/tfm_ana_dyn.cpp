/*
 * Lays out two square drawings, a colour scale, six result fields and a note, and hands the
 * painting itself to the single footprint view. Results and drawings both count from the model's
 * CurrentSlot, which a paint changes for its duration and must put back. Showing or resizing the
 * page runs FormResize, which places everything and then redraws the boxes if the page is visible.
 * The view is held by a guarded pointer, so the methods that use it test it for null first.
 */
#include "footprint/tfm_ana_dyn.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "shell/field_text.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "footprint/tfm_analyse.h"
#include "footprint/ui_tfm_ana_dyn.h"
#include "shell/value_format.h"
#include "platform/paint_box.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/library_switches.h"
#include "measurements/t_mesures.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr int kMarginHeight = 40;
// The result panels stand this far under the squares and keep this much room below them.
constexpr int kPanelGap = 4;
constexpr int kPanelBottom = 4;
constexpr int kMarginWidth = 27;
constexpr int kSquareLeft = 8;
constexpr int kSquareGap = 10;
constexpr int kScaleGap = 4;
constexpr int kScaleWidth = 40;

// A field repaints whenever its text is set: at each animation step only the values that
// changed are written.
void ShowValue(QLineEdit* field, const std::string& format, double value) {
  SetFieldText(field, QString::fromStdString(FormatValue(format, value)));
}

}  // namespace

TfmAnaDyn::TfmAnaDyn(Configuration& config, QWidget* parent)
    : QWidget(parent), config_(config), ui_(std::make_unique<Ui::TfmAnaDyn>()) {
  ui_->setupUi(this);
  for (platform::PaintBox* box : {ui_->pbDessin3, ui_->pbDessin4}) {
    box->setDrawRoutine([this](platform::PaintBox& b) { pbDessin3Paint(&b); });
    box->installEventFilter(this);
  }
  // The tag is the offset from the current slot that pbDessin3Paint adds: 0 for the left box, 1
  // for the right one.
  footprint::SetTag(ui_->pbDessin3, 0);
  footprint::SetTag(ui_->pbDessin4, 1);
  ui_->pbColor->setDrawRoutine([this](platform::PaintBox& b) { pbColorPaint(b); });
  setSingleView(LongLived<TfmAnalyse>());
  ApplyFormStyle(this, config_);
  for (QLineEdit* field : {ui_->ed_Surf_Left, ui_->ed_PMax_Left, ui_->ed_PMoy_Left,
                           ui_->ed_Surf_Right, ui_->ed_PMax_Right, ui_->ed_PMoy_Right})
    ShowNumbersOnly(field);
}

TfmAnaDyn::~TfmAnaDyn() {
  // The memo's focus-out on the way out must not reach the single view.
  if (single_ != nullptr) {
    ui_->ed_Note->removeEventFilter(single_);
    disconnect(ui_->ed_Note, nullptr, single_, nullptr);
  }
}

void TfmAnaDyn::setSingleView(TfmAnalyse* view) {
  // A null view leaves the present one in place, and setting the same view again does not attach
  // the note a second time.
  if (view == nullptr || view == single_) return;
  single_ = view;
  single_->AttachNote(ui_->ed_Note);
}

TfmAnalyse* TfmAnaDyn::SingleView() const {
  return single_;
}

TMesures* TfmAnaDyn::Mesures() const {
  return single_ != nullptr ? single_->Mesures() : nullptr;
}

void TfmAnaDyn::AfficheResultats() {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const int slot = m->CurrentSlot;
  const std::string surface = SurfaceFormat(), pressure = PressureFormat();
  struct Side {
    int slot;
    QLineEdit *surface, *peak, *mean;
  };
  const Side sides[] = {{slot, ui_->ed_Surf_Left, ui_->ed_PMax_Left, ui_->ed_PMoy_Left},
                        {slot + 1, ui_->ed_Surf_Right, ui_->ed_PMax_Right, ui_->ed_PMoy_Right}};
  for (const Side& side : sides) {
    TDoraResult r;
    // When the current slot is the last one, the right side has no slot to read. Its result then
    // keeps the values it was constructed with, and these are shown.
    if (side.slot <= kSlotCount) {
      const TMesureSlot& s = m->Slot(side.slot);
      VDResult(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), s.Foot, &r);
    }
    ShowValue(side.surface, surface, r.Surface);
    ShowValue(side.peak, pressure, r.PMax);
    ShowValue(side.mean, pressure, r.PMoy);
  }
  const QString note = QString::fromStdString(m->Slot(slot).MeasureNoteLine);
  // Setting the text resets the memo's cursor and undo history, so it is written only when it
  // differs.
  if (ui_->ed_Note->toPlainText() != note) {
    // setPlainText emits textChanged, and a directly connected handler runs before the call
    // returns. The flag is therefore saved before the call and put back after it.
    const bool modified = m->NoteModified;
    ui_->ed_Note->setPlainText(note);
    m->NoteModified = modified;  // shown, not typed
  }
}

void TfmAnaDyn::MajUnites() {
  const UnitLabels& u = config_.Units;
  ui_->lblCompSurfLeft->setText(u.Surface);
  ui_->lblCompSurfRight->setText(u.Surface);
  for (QLabel* label : {ui_->lblCompPMaxLeft, ui_->lblCompPMoyLeft, ui_->lblCompPMaxRight,
                        ui_->lblCompPMoyRight})
    label->setText(u.Pressure);
}

void TfmAnaDyn::pbDessin3Paint(platform::PaintBox* sender) {
  TMesures* m = Mesures();
  if (m == nullptr || sender == nullptr) return;
  // The slot is moved only for the length of this paint. With CurrentSlot 3 the right box draws
  // slot 4; if 4 were left behind, the next paint and AfficheResultats would count from the wrong
  // slot. The return for a slot past the last one comes before the change, so it has nothing to
  // restore.
  const uint8_t kept = m->CurrentSlot;
  const int slot = kept + footprint::TagOf(sender);
  if (slot > kSlotCount) return;
  m->CurrentSlot = static_cast<uint8_t>(slot);
  if (m->Slot(slot).AcqKey > 0) {
    LibrarySwitches::Set(LibrarySwitch::CopTrace,
                         footprint::GaitLineShown(footprint::LineBoxes::Analysis) ? 1 : 0);
    LibrarySwitches::Set(LibrarySwitch::MaxTrace,
                         footprint::MaxLineShown(footprint::LineBoxes::Analysis) ? 1 : 0);
  }
  // The acquisition-page paint on another page: the sender's own rectangle, the
  // footprint drawing routine.
  single_->pbDessin2Paint(sender);
  m->CurrentSlot = kept;
}

void TfmAnaDyn::pbColorPaint(platform::PaintBox& box) {
  if (single_ != nullptr) single_->pbColorPaint(box);
}

void TfmAnaDyn::pbDessin3Click() {
  footprint::FocusAnalysisToolBar();
}

void TfmAnaDyn::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  for (QWidget* box : {static_cast<QWidget*>(ui_->pbDessin3), static_cast<QWidget*>(ui_->pbDessin4)})
    AttachMainWindowPopup(box, MainPopup::Mesure);
  FormResize();
}

void TfmAnaDyn::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfmAnaDyn::FormResize() {
  const QWidget* main = footprint::MainWindow();
  const QWidget* fond = footprint::MainBackground();
  // With a main window present, the layout waits until its background has a width. Without a main
  // window the page is laid out all the same.
  if (main != nullptr && (fond == nullptr || fond->width() <= 0)) return;
  const int top = ui_->pDessin3->y();
  // The squares leave room under them for the result panels: on a short page the values
  // would otherwise fall below its bottom edge.
  const int under = std::max(kMarginHeight, kPanelGap + ui_->P_Dora1->height() + kPanelBottom);
  // Example: width 800, height 500, top 30 and a result panel 60 high. The room below is max(40, 4
  // + 60 + 4) = 68, so h is 402, w is 400 - 27 = 373 and the side is 373.
  const int h = height() - top - under;
  const int w = width() / 2 - kMarginWidth;
  const int side = std::max(0, std::min(w, h));
  // The side cancels out in the right square's position, which is always w + 18. A smaller side
  // therefore moves the left square's outer edge inwards and leaves the gap between the squares
  // where it is.
  ui_->pDessin3->setGeometry(w - side + kSquareLeft, top, side, side);
  ui_->pDessin4->setGeometry(ui_->pDessin3->x() + side + kSquareGap, top, side, side);
  ui_->pbDessin3->resize(side, side);
  ui_->pbDessin4->resize(side, side);
  const auto centreUnder = [top, side](QWidget* panel, const QWidget* square) {
    panel->move(square->x() + (side - panel->width()) / 2, top + side + kPanelGap);
  };
  centreUnder(ui_->P_Dora1, ui_->pDessin3);
  centreUnder(ui_->P_Dora2, ui_->pDessin4);
  // When the width limits the squares the scale narrows rather than leave the page.
  const int scaleLeft = ui_->pDessin4->x() + side + kScaleGap;
  // In the example above the right square starts at 391 and the scale at 391 + 373 + 4 = 768,
  // which leaves 32 of the usual 40 pixels. The lower bound of 0 keeps the width from going
  // negative on a very narrow page.
  const int scaleWidth = std::max(0, std::min(kScaleWidth, width() - scaleLeft));
  ui_->pColor->setGeometry(scaleLeft, top, scaleWidth, side);
  ui_->pbColor->resize(scaleWidth, side);
  footprint::ShowCurrentMeasure();
  if (ui_->panComp_Det->isVisible()) ui_->panComp_Det->repaint();
  if (isVisible()) {
    ui_->pbDessin3->drawNow();
    ui_->pbDessin4->drawNow();
    ui_->pbColor->drawNow();
  }
}

// The press is only observed: the base class result is returned, so the paint box still receives
// the event.
bool TfmAnaDyn::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == ui_->pbDessin3 || watched == ui_->pbDessin4))
    pbDessin3Click();
  return QWidget::eventFilter(watched, event);
}

}  // namespace vard99
