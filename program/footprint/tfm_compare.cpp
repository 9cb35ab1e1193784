/*
 * Keeps up to four measurement windows side by side, one per slot, in a QMdiArea that is moved out
 * of this frame into the main window while the frame is shown. Opening a slot creates its child,
 * and tiling gives the existing children rectangles computed from the main window's size.
 * Activation signals pass through one handler, which runs the children's activate and deactivate
 * routines unless a QuietActivation is alive. Showing the frame or resizing the main window places
 * the area first and tiles afterwards.
 */
#include "footprint/tfm_compare.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

#include "footprint/compare_tiling.h"
#include "footprint/tmdi_child.h"
#include "measurements/t_mesures.h"
#include "shell/main_window_link.h"

namespace vard99 {

namespace {

// children_ has five entries with index 0 unused, so raising this limit means enlarging that array
// too.
constexpr int kMostChildren = 4;

// Whatever part of the main window is absent leaves its CompareSpace member at the default.
CompareSpace SpaceOfMainWindow() {
  CompareSpace space;
  const QWidget* main = footprint::MainWindow();
  if (main == nullptr) return space;
  space.mainWidth = main->width();
  space.mainHeight = main->height();
  if (const auto* bar = footprint::MainBarOf(MainBar::ComparisonVertical))
    space.toolBarHeight = bar->height();
  if (const MainWindowLink* link = MainLink(); link != nullptr && link->PC_PAGE() != nullptr)
    space.tabHeight = link->PC_PAGE()->tabBar()->height();
  return space;
}

}  // namespace

TfmCompare::TfmCompare(Configuration& config, QWidget* parent) : QWidget(parent), config_(config) {
  setObjectName(QStringLiteral("fmCompare"));
  // The frame itself shows nothing in its page: the page's tool bar stays clickable.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The area starts hidden as a child of the frame; PlaceArea later gives it to the main window.
  area_ = new QMdiArea(this);
  area_->setObjectName(QStringLiteral("ClientArea"));
  area_->setFrameShape(QFrame::NoFrame);
  area_->hide();
  connect(area_, &QMdiArea::subWindowActivated, this, &TfmCompare::SubWindowActivated);
}

// If the main window was destroyed first and took the area with it, the QPointer is null and the
// delete does nothing.
TfmCompare::~TfmCompare() {
  // The area may live in the main window: it goes with the frame.
  delete area_.data();
}

QString TfmCompare::NomType(MeasureKind kind) {
  switch (kind) {
    case MeasureKind::Coupled:
      return QCoreApplication::translate("TfmCompare", "Couplage");
    case MeasureKind::Dynamic:
      return QCoreApplication::translate("TfmCompare", "Dynamique");
    case MeasureKind::Posture:
      return QCoreApplication::translate("TfmCompare", "Posturologique");
    case MeasureKind::Static:
      return QCoreApplication::translate("TfmCompare", "Statique");
    case MeasureKind::Walkway:
      return QCoreApplication::translate("TfmCompare", "Drovan");
    default:
      return {};
  }
}

QString TfmCompare::CaptionBlock(const TMesureSlot& s) {
  QStringList lines{NomType(s.Kind), QString::fromStdString(s.PatientName),
                    QString::fromStdString(s.ExamDate), QString::fromStdString(s.MeasureTime)};
  if (s.Kind != MeasureKind::Static) {
    // At this point the last line is the time, so this must run before the situation is appended.
    // 51200 ms at 100 Hz adds " - 51.2s - 100Hz".
    lines.back() += QStringLiteral(" - ") + QString::number(s.DurationMs / 1000.0) +
                    QStringLiteral("s - ") + QString::number(s.Frequency) + QStringLiteral("Hz");
    lines << QString::fromStdString(s.StimulationLabel);
  }
  lines << QString::fromStdString(s.MeasureNoteLine);
  return lines.join(QLatin1Char('\n'));
}

QWidget* TfmCompare::TrouveFenetre(int slot) {
  return slot >= 1 && slot <= kMostChildren ? children_[slot].data() : nullptr;
}

// Does nothing for a slot outside 1 to 4 or one that already has its child. The child is entered
// in children_ before its FormCreate and before the area can activate it.
void TfmCompare::OuvreFenetre(int slot) {
  if (slot < 1 || slot > kMostChildren || children_[slot]) return;
  ChildSlot = static_cast<int16_t>(slot);
  auto* child = new TMDIChild(config_, *this, ChildSlot);
  children_[slot] = child;
  child->FormCreate();
  // A child opened by a load does not take the current slot from the load.
  const QuietActivation quiet(*this);
  area_->addSubWindow(child);
  child->show();
}

void TfmCompare::MajTitreComparaison(QWidget* child, int slot) {
  auto* window = qobject_cast<TMDIChild*>(child);
  const MainWindowLink* main = MainLink();
  if (window == nullptr || main == nullptr || main->Mesures() == nullptr) return;
  window->lStimu()->setText(CaptionBlock(main->Mesures()->Slot(slot)));
}

int TfmCompare::ChildCount() const {
  int count = 0;
  for (int slot = 1; slot <= kMostChildren; ++slot) count += children_[slot] ? 1 : 0;
  return count;
}

// Tiles are handed out in slot order without gaps: with children in slots 1 and 3, slot 3 gets the
// second tile. The tile functions must return at least as many rectangles as there are children.
void TfmCompare::Tile(bool vertical) {
  const int count = ChildCount();
  if (count == 0) return;
  const CompareSpace space = SpaceOfMainWindow();
  const std::vector<QRect> tiles =
      vertical ? VerticalTiles(count, space) : HorizontalTiles(count, space);
  size_t k = 0;
  for (int slot = 1; slot <= kMostChildren; ++slot)
    if (TMDIChild* child = children_[slot]) child->setGeometry(tiles[k++]);
}

void TfmCompare::DisposeVertical() {
  Tile(true);
}

void TfmCompare::DisposeHorizontal() {
  Tile(false);
}

// A lone child keeps its place here, while AfterLoad tiles even a single one.
void TfmCompare::FormResize() {
  if (ChildCount() < 2) return;
  if (footprint::MainDown(MainButton::Vertical)) {
    DisposeVertical();
  } else if (footprint::MainDown(MainButton::Horizontal)) {
    DisposeHorizontal();
  }
}

void TfmCompare::AfterLoad() {
  if (ChildCount() > 3) {
    footprint::EnableMain(MainButton::ComparisonLoad, false);
  }
  if (footprint::MainDown(MainButton::Vertical)) {
    DisposeVertical();
  } else if (footprint::MainDown(MainButton::Horizontal)) {
    DisposeHorizontal();
  }
}

// The entries in children_ and active_ are cleared before the area lets the child go, so the
// activation that may follow does not call FormDeactivate on it.
void TfmCompare::FreeChild(int slot) {
  if (slot < 1 || slot > kMostChildren || !children_[slot]) return;
  TMDIChild* child = children_[slot];
  children_[slot] = nullptr;
  const QuietActivation quiet(*this);
  if (child == active_) active_ = nullptr;
  area_->removeSubWindow(child);
  if (child->InClose()) {
    // Deleting at once would destroy the object while its own close is still running.
    child->deleteLater();
  } else {
    delete child;
  }
}

// active_ is set directly, so neither the previous child's FormDeactivate nor this child's
// FormActivate runs. CurrentSlot must be a valid index of children_.
void TfmCompare::ActivateCurrentQuietly() {
  const MainWindowLink* main = MainLink();
  if (main == nullptr || main->Mesures() == nullptr) return;
  if (TMDIChild* child = children_[main->Mesures()->CurrentSlot]) {
    const QuietActivation quiet(*this);
    area_->setActiveSubWindow(child);
    active_ = child;
  }
}

// Qt also signals a null window when no child is active; the previous child is then deactivated
// and active_ becomes null.
void TfmCompare::SubWindowActivated(QMdiSubWindow* window) {
  auto* child = qobject_cast<TMDIChild*>(window);
  if (child == active_) return;
  // A quiet change is still recorded, so that the next real activation is compared with the right
  // child.
  if (quiet_ > 0) {
    active_ = child;
    return;
  }
  if (TMDIChild* previous = active_) previous->FormDeactivate();
  active_ = child;
  if (child != nullptr) child->FormActivate();
}

void TfmCompare::PlaceArea() {
  QWidget* main = footprint::MainWindow();
  MainWindowLink* link = MainLink();
  QFrame* fond = link != nullptr ? link->P_Fond() : nullptr;
  if (main == nullptr || fond == nullptr || !isVisible()) {
    area_->hide();
    return;
  }
  // The filter goes in once per main window; it lets eventFilter follow that window's resizes.
  if (watchedMain_ != main) {
    main->installEventFilter(this);
    watchedMain_ = main;
  }
  // Changing the parent hides a widget, hence the show at the end; stackUnder needs both widgets
  // to be siblings, so this comes before it.
  if (area_->parentWidget() != main) area_->setParent(main);
  // The children's places are counted from the main window's client corner.
  area_->setGeometry(fond->x(), fond->y(), main->width() - fond->x(), main->height() - fond->y());
  area_->stackUnder(fond);
  area_->show();
}

void TfmCompare::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  PlaceArea();
  FormResize();
}

// Once the area belongs to the main window, hiding the frame no longer hides it, so it is done
// here.
void TfmCompare::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  area_->hide();
}

bool TfmCompare::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedMain_ && event->type() == QEvent::Resize && isVisible()) {
    PlaceArea();
    FormResize();
  }
  // The resize is watched, not consumed: the main window still handles it.
  return QWidget::eventFilter(watched, event);
}

}  // namespace vard99
