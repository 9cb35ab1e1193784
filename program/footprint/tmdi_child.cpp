/*
 * Shows one slot in a comparison window by lending its number to the main window's drawing
 * routine. FormResize works out the drawing's place and asks for a repaint; the paint box then
 * runs pbDessinPaint, which sets CurrentSlot to Tag while the main window draws, refreshes the
 * result fields and puts CurrentSlot back. FormActivate and FormClose can change CurrentSlot for
 * good and then have the current measurement shown again. These four share the TMesures reached
 * through the main window and do nothing without it. Layout and painting also wait for a window
 * title, which FormCreate sets.
 */
#include "footprint/tmdi_child.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

#include "footprint/tfm_compare.h"
#include "footprint/ui_tmdi_child.h"
#include "shell/value_format.h"
#include "measurements/t_mesures.h"
#include "platform/paint_box.h"
#include "shell/configuration.h"
#include "shell/field_text.h"
#include "shell/form_style.h"
#include "shell/library_switches.h"
#include "shell/main_window_link.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// VDSize has to equal this exactly for an image to count as small.
constexpr int32_t kSmallImageBytes = 8192;
// The drawing's top with the result panel above it, and without.
constexpr int kTopUnderPanel = 40;
constexpr int kTopAlone = 4;
// What the caption, borders and panel take of the child's height, with and without
// the result panel; what the caption block takes of its width.
constexpr int kHeightTakenWithPanel = 85;
constexpr int kHeightTakenAlone = 40;
constexpr int kWidthTaken = 110;
constexpr int kGap = 6;

QString Text(const std::string& format, double value) {
  return QString::fromStdString(FormatValue(format, value));
}

// 1 for the small plates' images, 2 for the walkway's others, else 0.
int16_t PlateClassOf(const TMesureSlot& s) {
  const bool small = VDSize(s.AcqKey) == kSmallImageBytes;
  if (s.Kind == MeasureKind::Walkway) return small ? 1 : 2;
  return s.Kind == MeasureKind::Posture && small ? 1 : 0;
}

}  // namespace

TMDIChild::TMDIChild(Configuration& config, TfmCompare& frame, int slot)
    : config_(config), frame_(frame), ui_(std::make_unique<Ui::TMDIChild>()) {
  Tag = slot;
  footprint::SetTag(this, slot);
  auto* inner = new QWidget(this);
  ui_->setupUi(inner);
  setWidget(inner);
  // Qt must not delete the window on closing, because the frame frees it after FormClose has
  // returned.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The system menu and its close button only: no minimising nor maximising.
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Qt paints a child widget's background from its palette only when autoFillBackground is on.
  for (QWidget* black :
       {static_cast<QWidget*>(ui_->pDessin), static_cast<QWidget*>(ui_->pbDessin)}) {
    black->setAutoFillBackground(true);
    black->setPalette(QPalette(Qt::black));
  }
  ui_->pbDessin->setDrawRoutine([this](platform::PaintBox& box) { pbDessinPaint(box); });
  // The program's icon in the caption, as its other windows have it.
  const QWidget* main = footprint::MainWindow();
  if (main != nullptr && !main->windowIcon().isNull()) {
    setWindowIcon(main->windowIcon());
  } else {
    // With no icon set, Qt would draw its own default in the caption; a transparent one keeps the
    // place blank.
    QPixmap none(16, 16);
    none.fill(Qt::transparent);
    setWindowIcon(QIcon(none));
  }
  // A click anywhere in the window activates it, as on its caption.
  for (QWidget* part : inner->findChildren<QWidget*>()) part->installEventFilter(this);
  // The loop above covers the widgets that exist by now, and inner is not among its own children,
  // so it gets the filter separately.
  inner->installEventFilter(this);
}

// Defined here because unique_ptr needs the complete Ui::TMDIChild to delete it, and the header
// only declares that class.
TMDIChild::~TMDIChild() = default;

QLabel* TMDIChild::lStimu() const {
  return ui_->lStimu;
}

platform::PaintBox* TMDIChild::pbDessin() const {
  return ui_->pbDessin;
}

TMesures* TMDIChild::Mesures() const {
  const MainWindowLink* main = MainLink();
  return main != nullptr ? main->Mesures() : nullptr;
}

void TMDIChild::FormCreate() {
  // The title comes before the layout, since FormResize returns at once while it is empty.
  setWindowTitle(QStringLiteral(" ") + QCoreApplication::translate("TMDIChild", "Mesure ") +
                 QString::number(Tag));
  frame_.MajTitreComparaison(this, Tag);
  const TMesures* m = Mesures();
  const bool walkway = m != nullptr && m->Slot(Tag).Kind == MeasureKind::Walkway;
  ui_->P_Dora->setVisible(!walkway && frame_.ChildCount() < 3);
  ui_->lUnitSurf->setText(config_.Units.Surface);
  ui_->lUnitPMax->setText(config_.Units.Pressure);
  ui_->lUnitPMoy->setText(config_.Units.Pressure);
  // The measurement menu from the start; leaving the window for another takes it away.
  AttachMainWindowPopup(ui_->pbDessin, MainPopup::Mesure);
  FormResize();
  ApplyFormStyle(this, config_);
}

// Takes the room left by the fixed allowances, cuts it down to the shape of the plate's image,
// then gives the caption block what remains on the right.
void TMDIChild::FormResize() {
  if (windowTitle().isEmpty()) return;
  const TMesures* m = Mesures();
  if (m == nullptr) return;
  const TMesureSlot& s = m->Slot(Tag);
  const bool many = frame_.ChildCount() > 2;
  const int top = many ? kTopAlone : kTopUnderPanel;
  ui_->P_Dora->setVisible(!many && s.Kind != MeasureKind::Walkway);
  // A child 510 wide and 400 high leaves 400 by 315 with one or two children, and 400 by 360 with
  // more.
  int h = height() - (many ? kHeightTakenAlone : kHeightTakenWithPanel);
  int w = width() - kWidthTaken;
  // The caption and borders here may take more than the numbers above allow for.
  QStyleOptionTitleBar option;
  option.initFrom(this);
  const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
  const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
  h = std::min(h, height() - caption - 2 * border - top - kTopAlone);
  const bool small = VDSize(s.AcqKey) == kSmallImageBytes;
  // Width over height of the picture; 0 stands for a square one.
  const int ratio = s.Kind == MeasureKind::Walkway            ? (small ? 2 : 3)
                    : s.Kind == MeasureKind::Posture && small ? 2
                                                              : 0;
  // The side with room to spare shrinks. In 400 by 315, ratio 3 gives 400 by 133; in 400 by 150,
  // ratio 2 gives 300 by 150.
  if (ratio != 0) {
    if (h < w / ratio) {
      w = h * ratio;
    } else {
      h = w / ratio;
    }
  } else {
    w = h = std::min(w, h);
  }
  // A very small child makes the sizes above zero or negative, so both are held at 1 pixel or
  // more.
  w = std::max(w, 1);
  h = std::max(h, 1);
  ui_->pDessin->setGeometry(kTopAlone, top, w, h);
  ui_->pbDessin->setGeometry(0, 0, w, h);
  const int left = kTopAlone + w + kGap;
  ui_->lStimu->setGeometry(left, top, std::max(1, width() - left - 2 * border - kTopAlone), h);
  // isVisibleTo answers for the panel's own setting even while the child is still hidden, when
  // isVisible would be false.
  if (ui_->P_Dora->isVisibleTo(widget()))
    ui_->P_Dora->resize(std::max(1, width() - 2 * border - 2 * kTopAlone), ui_->P_Dora->height());
  // A hidden child is not drawn here; showEvent draws it when it appears.
  if (isVisible()) ui_->pbDessin->drawNow();
}

void TMDIChild::pbDessinPaint(platform::PaintBox& box) {
  MainWindowLink* main = MainLink();
  TMesures* m = Mesures();
  if (main == nullptr || m == nullptr || footprint::MainClosing() || windowTitle().isEmpty())
    return;
  // The main window's routine draws the current slot, so this one takes its place for the drawing.
  // Each path from here on must reach the restore at the end, or painting a child would change the
  // current measurement.
  const uint8_t kept = m->CurrentSlot;
  m->CurrentSlot = static_cast<uint8_t>(Tag);
  const TMesureSlot& s = m->Slot(Tag);
  if (s.AcqKey != 0) {
    const bool statique = s.Kind == MeasureKind::Static;
    // The trace switches belong to the library, not to this window, so they are set anew before
    // each drawing of a loaded slot. A static measurement on a single plate has both traces off
    // whatever the boxes say.
    if (config_.PlateFamily == PlateFamilyCode::Single && statique) {
      LibrarySwitches::Set(LibrarySwitch::CopTrace, 0);
      LibrarySwitches::Set(LibrarySwitch::MaxTrace, 0);
    } else {
      LibrarySwitches::Set(LibrarySwitch::CopTrace,
                           footprint::GaitLineShown(statique ? footprint::LineBoxes::Static
                                                             : footprint::LineBoxes::Dynamic)
                               ? 1
                               : 0);
      LibrarySwitches::Set(LibrarySwitch::MaxTrace,
                           footprint::MaxLineShown(statique ? footprint::LineBoxes::Static
                                                            : footprint::LineBoxes::Dynamic)
                               ? 1
                               : 0);
    }
  }
  main->pbDessin1Paint(box);
  AfficheValeurs(Tag);
  m->CurrentSlot = kept;
}

// Reads the figures from the library for the slot's current image and foot. The walkway returns
// early, as its result panel is hidden.
void TMDIChild::AfficheValeurs(int slot) {
  const TMesures* m = Mesures();
  if (m == nullptr) return;
  const TMesureSlot& s = m->Slot(slot);
  if (s.Kind == MeasureKind::Walkway) return;
  TDoraResult result;
  VDResult(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), s.Foot, &result);
  const std::string pressure = PressureFormat();
  SetFieldText(ui_->ed_Surf, Text(SurfaceFormat(), result.Surface));
  SetFieldText(ui_->ed_PMax, Text(pressure, result.PMax));
  SetFieldText(ui_->ed_PMoy, Text(pressure, result.PMoy));
}

// Qt can activate a child whose slot is already current, so the early returns come before anything
// is laid out or shown again.
void TMDIChild::FormActivate() {
  MainWindowLink* main = MainLink();
  TMesures* m = Mesures();
  if (main == nullptr || m == nullptr || m->CurrentView != kPageComparaison ||
      footprint::MainClosing())
    return;
  if (m->CurrentSlot == Tag) return;
  const bool pairOfCurrent = m->Slot(m->CurrentSlot).Kind == MeasureKind::Dynamic &&
                             TMesures::Partner(m->CurrentSlot) == Tag;
  if (pairOfCurrent) return;
  int slot = Tag;
  // A two-feet pair is made current by its odd slot: activating child 4 of a dynamic pair makes
  // slot 3 current.
  if (m->Slot(slot).Kind == MeasureKind::Dynamic && slot % 2 == 0) --slot;
  m->CurrentSlot = static_cast<uint8_t>(slot);
  const TMesureSlot& s = m->Slot(slot);
  const int16_t plateClass = PlateClassOf(s);
  // The views are laid out again only when the kind or plate class differs from the last one
  // recorded. CurrentSlot is already changed by then, and the two records are updated only after
  // the comparison.
  if (s.Kind != m->LastKind || plateClass != m->LastPlateClass)
    m->RelayoutViews(plateClass != m->LastPlateClass);
  m->LastKind = s.Kind;
  m->LastPlateClass = plateClass;
  main->SetAnimation(false);
  footprint::ShowCurrentMeasure();
  AttachMainWindowPopup(ui_->pbDessin, MainPopup::Mesure);
  ui_->pbDessin->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TMDIChild::FormDeactivate() {
  const TMesures* m = Mesures();
  if (m != nullptr && m->LoadedCount > 1)
    ui_->pbDessin->setContextMenuPolicy(Qt::PreventContextMenu);
}

// The order matters: whether the slot was current is settled first, then the slot is unloaded, and
// only then is another one chosen.
void TMDIChild::FormClose() {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const int slot = Tag;
  // Read before the unloading, because the pair test needs the Kind the slot has while loaded.
  const int current = m->CurrentSlot;
  // The right foot's child of a two-feet pair shows the current measurement too.
  const bool wasCurrent = current == slot || (m->Slot(slot).Kind == MeasureKind::Dynamic &&
                                              TMesures::Partner(slot) == current);
  // From here a further close event is ignored without entering FormClose a second time.
  inClose_ = true;
  {
    // The inner block ends this guard right after the unloading, before another measurement is
    // shown.
    const TfmCompare::QuietActivation quiet(frame_);
    m->UnloadSlot(slot);
  }
  if (wasCurrent) {
    // Counting down leaves the lowest loaded slot: with 2 and 4 loaded, first becomes 4, then 2.
    // With none loaded it stays 1.
    int first = 1;
    for (int n = kSlotCount; n >= 1; --n)
      if (m->Slot(n).AcqKey != 0) first = n;
    m->CurrentSlot = static_cast<uint8_t>(first);
    footprint::ShowCurrentMeasure();
  }
  frame_.ActivateCurrentQuietly();
}

// The press is passed on after the activation, so the widget under the mouse still receives it.
// Testing the active window first avoids activating this one again at every click.
bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && mdiArea() != nullptr &&
      mdiArea()->activeSubWindow() != this)
    mdiArea()->setActiveSubWindow(this);
  return QMdiSubWindow::eventFilter(watched, event);
}

void TMDIChild::closeEvent(QCloseEvent* event) {
  // The window is not closed by itself: the slot's reset frees it.
  event->ignore();
  if (!inClose_) FormClose();
}

void TMDIChild::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  FormResize();
}

// Makes up for the drawing FormResize leaves out while the window is hidden.
void TMDIChild::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  ui_->pbDessin->drawNow();
}

}  // namespace vard99
