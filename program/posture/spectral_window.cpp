/*
 * Builds the four slot panels of a dialog and keeps them in step with the rest of the program; a
 * derived window fills the tables in AfficheInfos. Most controls are found by object name and not
 * kept in members, so names given in one place must match those looked up in another. BuildPanels
 * comes first, on a form that already holds its buttons and lists. At each show FormShow then
 * takes over the state of the main and posture windows, refreshes the panels and fits the window
 * to the screen. Filter clicks and list choices travel the other way, to the posture and graph
 * windows.
 */
#include "posture/spectral_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

#include "measurements/t_mesures.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "shell/grid_cells.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/posture_services.h"
#include "shell/print_busy.h"

namespace vard99 {

namespace {

constexpr int kPanels = 4;
constexpr int kTop = 44;  // below the window's tool bar
constexpr int kGap = 8;
constexpr int kRowHeight = 18;
constexpr int kHeaderHeight = 38;  // shape, description and the X and Y titles
constexpr int kBottomMargin = 16;
// Room the window manager's frame takes around the window.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

// Joins a prefix and a number into an object name: "B_Calcul_" and 3 give "B_Calcul_3". The filter
// buttons use it too, with their tag in place of a panel number.
QString PanelName(const char* prefix, int panel) {
  return QString::fromLatin1(prefix) + QString::number(panel);
}

}  // namespace

SpectralWindow::SpectralWindow(Configuration& config, const Layout& layout, QWidget* parent)
    : QDialog(parent), config_(config), layout_(layout) {}

// Measurements handed over by setMeasures come before those of the main window. Null when there is
// neither, which callers have to test.
TMesures* SpectralWindow::Mesures() const {
  if (measures_ != nullptr) return measures_;
  MainWindowLink* main = MainLink();
  return main != nullptr ? main->Mesures() : nullptr;
}

// Must compose the name exactly as BuildPanels does: prefix "sgFFT_", axis X and panel 2 give
// "sgFFT_X_2". Another axis or panel number finds nothing and returns null.
QTableWidget* SpectralWindow::Grid(char axis, int panel) const {
  return findChild<QTableWidget*>(QString::fromLatin1(layout_.gridPrefix) + QChar(axis) + "_" +
                                  QString::number(panel));
}

QLabel* SpectralWindow::Description(int panel) const {
  return findChild<QLabel*>(PanelName("lStimu_", panel));
}

// The slot buttons, filter buttons, B_Print, cbType and cbFenetre must exist under the window
// before this runs, as the connections at its end look them up without a null test.
void SpectralWindow::BuildPanels() {
  const int gridWidth = layout_.firstColumnWidth + (layout_.columns - 1) * layout_.columnWidth + 4;
  // Five rows, for example, give 5 * 18 + 4 = 94 pixels, and the panel around them 38 + 94 + 8 =
  // 140.
  const int gridHeight = layout_.rows * kRowHeight + 4;
  const int panelWidth = 2 * gridWidth + 3 * kGap;
  const int panelHeight = kHeaderHeight + gridHeight + kGap;
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("sbPanels");
  scroll_->setFrameShape(QFrame::NoFrame);
  // Made without a parent; setWidget below hands it to the scroll area, which then owns it and the
  // panels in it.
  panels_ = new QWidget;
  panels_->setObjectName("P_Panels");
  for (int panel = 1; panel <= kPanels; ++panel) {
    auto* frame = new QFrame(panels_);
    frame->setObjectName(PanelName("P_Slot", panel));
    frame->setFrameShape(QFrame::StyledPanel);
    // Two panels to a row: panel 3 gets column (3 - 1) % 2 = 0 and row (3 - 1) / 2 = 1, so it
    // stands under panel 1.
    frame->setGeometry(kGap + ((panel - 1) % 2) * (panelWidth + kGap),
                       ((panel - 1) / 2) * (panelHeight + kGap), panelWidth, panelHeight);
    auto* shape = new QFrame(frame);
    shape->setObjectName(PanelName("Shape", panel));
    shape->setGeometry(kGap, 4, 14, 14);
    shape->setFrameShape(QFrame::Box);
    // Needed for the colour to show: ShowSlotHeader sets it as the palette's Window colour, which
    // a plain frame does not paint by itself.
    shape->setAutoFillBackground(true);
    shape->hide();
    auto* description = new QLabel(frame);
    description->setObjectName(PanelName("lStimu_", panel));
    description->setGeometry(kGap + 20, 2, panelWidth - kGap - 24, 18);
    for (int side = 0; side < 2; ++side) {
      const char axis = side == 0 ? 'X' : 'Y';
      const int left = kGap + side * (gridWidth + kGap);
      auto* title = new QLabel(QStringLiteral("FFT ") + QChar(axis), frame);
      title->setObjectName(QStringLiteral("lFFT%1_%2").arg(QChar(axis)).arg(panel));
      title->setGeometry(left, 20, gridWidth, 16);
      title->setAlignment(Qt::AlignCenter);
      auto* grid = new QTableWidget(layout_.rows, layout_.columns, frame);
      grid->setObjectName(QString::fromLatin1(layout_.gridPrefix) + QChar(axis) + "_" +
                          QString::number(panel));
      grid->horizontalHeader()->hide();
      grid->verticalHeader()->hide();
      grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
      grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
      grid->setSelectionMode(QAbstractItemView::NoSelection);
      grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      QFont small = grid->font();
      small.setPointSize(8);
      grid->setFont(small);
      grid->setColumnWidth(0, layout_.firstColumnWidth);
      for (int c = 1; c < layout_.columns; ++c) grid->setColumnWidth(c, layout_.columnWidth);
      grid->setGeometry(left, kHeaderHeight, gridWidth, gridHeight);
      for (int r = 0; r < layout_.rows; ++r)
        for (int c = 0; c < layout_.columns; ++c) SetCell(grid, r, c, QString());
    }
  }
  // The size has to be set before FitToScreen, which takes the width from panels_. The width
  // counts a gap before, between and after the two columns.
  panels_->resize(kGap + 2 * (panelWidth + kGap), 2 * (panelHeight + kGap));
  scroll_->setWidget(panels_);
  FitToScreen(panels_->height());

  for (int n = 1; n <= kPanels; ++n) {
    auto* button = findChild<QAbstractButton*>(PanelName("B_Calcul_", n));
    // A slot button only shows which slots are loaded: a click releases it.
    connect(button, &QAbstractButton::clicked, this, [button] { button->setChecked(false); });
  }
  // The tag is captured by value, so both handlers keep their own number after the loop has ended.
  for (int tag : {1, 2})
    connect(findChild<QAbstractButton*>(PanelName("B_Filtre", tag)), &QAbstractButton::clicked,
            this, [this, tag] { B_FiltreClick(tag); });
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so a
  // selection set by code does not run cbTypeChange.
  for (const char* name : {"cbType", "cbFenetre"})
    connect(findChild<QComboBox*>(name), &QComboBox::activated, this, [this] { cbTypeChange(); });
  auto* print = findChild<QAbstractButton*>("B_Print");
  connect(print, &QAbstractButton::clicked, this, [this, print] {
    // A local object, so that it lasts until the print call below has returned. Without a print
    // service the click prints nothing.
    const PrintBusy busy(print);
    if (const auto& printAnalysis = CurrentPostureServices().printAnalysis) printAnalysis(this);
  });
}

void SpectralWindow::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// Run at each show, since slots and filters may have changed while the window was closed. The
// visibility of the slot buttons is set first, because the height of the panel area is worked out
// from it further down.
void SpectralWindow::FormShow() {
  for (int tag : {1, 2}) {
    findChild<QAbstractButton*>(PanelName("B_Filtre", tag))
        ->setChecked(footprint::MainDown(FilterButton(tag)));
  }
  const TMesures* model = Mesures();
  const auto* posture = LongLived<TfmAnaKelmo>();
  for (int n = 1; n <= kPanels; ++n) {
    auto* button = findChild<QWidget*>(PanelName("B_Calcul_", n));
    auto* marker = findChild<QWidget*>(PanelName("P_Calcul_", n));
    // A slot counts as loaded when its measurement is of the Coupled kind and has a positive
    // acquisition key; one of another kind is treated as empty here.
    const bool loaded = model != nullptr && model->Slot(n).Kind == MeasureKind::Coupled &&
                        model->Slot(n).AcqKey > 0;
    button->setVisible(loaded);
    marker->setVisible(loaded);
    if (loaded) {
      // The hint is borrowed from the posture window's button for the same slot; without that
      // window or button it becomes empty, which also removes a hint left from an earlier show.
      const QWidget* slotButton =
          posture != nullptr
              ? NamedControlOf<QWidget>(posture, PanelName("B_Ana_", n).toLatin1().constData())
              : nullptr;
      const QString hint = slotButton != nullptr ? slotButton->toolTip() : QString();
      button->setToolTip(hint);
      marker->setToolTip(hint);
      if (const auto* mainMarker = footprint::MainSlotMarker(n))
        marker->setPalette(mainMarker->palette());
    }
    // Called for slots that are not loaded as well, so that a panel filled at an earlier show does
    // not keep old contents.
    AfficheInfos(n, n);
  }
  // Without slot 3 or 4 the lower row is cut off.
  const bool lower = !findChild<QWidget*>(PanelName("B_Calcul_", 3))->isHidden() ||
                     !findChild<QWidget*>(PanelName("B_Calcul_", 4))->isHidden();
  // Panels in the same row share their bottom edge, so one of them stands for the row.
  // QRect::bottom() is the last pixel inside, hence the + 1; with panel 3 the result equals the
  // full height set in BuildPanels.
  const QWidget* panel = findChild<QWidget*>(PanelName("P_Slot", lower ? 3 : 1));
  panels_->resize(panels_->width(), panel->geometry().bottom() + 1 + kGap);
  FitToScreen(panels_->height());
  if (const QScreen* screen = this->screen()) {
    const QRect free = screen->availableGeometry();
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. With a free area from 0 to 1919 and a window 1910 wide, 1919 - 1910 - 16 = -7 is
    // raised to 0.
    move(std::clamp(x(), free.left(), std::max(free.left(), free.right() - width() - kFrameWidth)),
         free.top());
  }
}

// Takes the width from panels_ and adds the tool bar and bottom margin to the given height, then
// caps both to the free screen area less the room for the window frame. Without a screen the
// wanted size is used as it is.
void SpectralWindow::FitToScreen(int panelsHeight) {
  int wide = panels_->width();
  int high = kTop + panelsHeight + kBottomMargin;
  const QScreen* screen =
      this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect free = screen->availableGeometry();
    const int roomWide = free.width() - kFrameWidth;
    const int roomHigh = free.height() - kFrameHeight;
    // A scroll bar takes its room from the other side.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The horizontal test comes first because its scroll bar adds to the height that the vertical
    // test then compares. A window too high gets wider by one bar, so that the bar does not cover
    // the panels' right edge.
    if (wide > roomWide) high += bar;
    if (high > roomHigh) wide += bar;
    wide = std::min(wide, roomWide);
    high = std::min(high, roomHigh);
  }
  resize(wide, high);
  // Called directly because resize() sends no event when the size stays the same, and delays it
  // while the window is hidden.
  PlaceChildren();
}

// Keeps the pointers without placing anything; the widgets take their position at the next
// FitPanels or resize. Either may be null.
void SpectralWindow::SetToolBarAndNote(QWidget* toolBar, QLabel* note) {
  toolBar_ = toolBar;
  note_ = note;
}

void SpectralWindow::FitPanels() {
  if (panels_ != nullptr) FitToScreen(panels_->height());
}

// Does nothing before BuildPanels, as a resize event may come earlier. The scroll area gets what
// is left between tool bar and note: a height of 400 leaves 400 - 44 - 16 = 340, and a very low
// window leaves 0 instead of a negative height.
void SpectralWindow::PlaceChildren() {
  if (scroll_ == nullptr) return;
  if (toolBar_ != nullptr) toolBar_->resize(width(), toolBar_->height());
  scroll_->setGeometry(0, kTop, width(), std::max(0, height() - kTop - kBottomMargin));
  if (note_ != nullptr)
    note_->setGeometry(8, height() - kBottomMargin, width() - 16, kBottomMargin);
}

void SpectralWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceChildren();
}

void SpectralWindow::RefreshSlots() {
  for (int n = 1; n <= kPanels; ++n) AfficheInfos(n, n);
}

void SpectralWindow::ShowSlotHeader(int slot, int panel, bool loaded) {
  auto* shape = findChild<QFrame*>(PanelName("Shape", panel));
  QLabel* description = Description(panel);
  if (!loaded) {
    description->clear();
    shape->hide();
    return;
  }
  const auto* posture = LongLived<TfmAnaKelmo>();
  const QWidget* slotButton =
      posture != nullptr
          ? NamedControlOf<QWidget>(posture, PanelName("B_Ana_", slot).toLatin1().constData())
          : nullptr;
  // toolTip() returns a copy, so the replacement leaves the button's own hint with its line
  // breaks.
  description->setText(slotButton != nullptr
                           ? slotButton->toolTip().replace('\n', QStringLiteral(" - "))
                           : QString());
  if (posture != nullptr) {
    // The colour number holds red in its low byte, then green, then blue: 0x0000FF is pure red.
    // Zero and negative numbers give white.
    const int colour = posture->CouleurMesure(slot, 0);
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window,
                     colour > 0 ? QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)
                                : QColor(Qt::white));
    shape->setPalette(palette);
  }
  shape->show();
}

// The clicked button already has its new state here. It is copied to the main window's button
// before AppliqueFiltre, which is given that button and not this window's. The panels are
// refreshed last, after the filter has been applied.
void SpectralWindow::B_FiltreClick(int tag) {
  auto* mine = findChild<QAbstractButton*>(PanelName("B_Filtre", tag));
  auto* main = footprint::MainButtonOf(FilterButton(tag));
  if (auto* posture = LongLived<TfmAnaKelmo>(); posture != nullptr && main != nullptr) {
    main->setChecked(mine->isChecked());
    posture->AppliqueFiltre(main);
  }
  // Low-pass and high-pass exclude each other.
  if (mine->isChecked())
    findChild<QAbstractButton*>(PanelName("B_Filtre", 3 - tag))->setChecked(false);
  RefreshSlots();
}

// Both selections are copied to the graph window's lists of the same names before its handler
// runs, so that it finds the new pair together. Without a graph window the choice has no effect
// there.
void SpectralWindow::cbTypeChange() {
  auto* graph = LongLived<TfmGraph>();
  if (graph == nullptr) return;
  for (const char* name : {"cbType", "cbFenetre"})
    NamedControlOf<QComboBox>(graph, name)
        ->setCurrentIndex(findChild<QComboBox*>(name)->currentIndex());
  graph->cbTypeChange();
}

// The copy shortcut is handled here and ends; other keys go on to QDialog, which closes the window
// on Escape.
void SpectralWindow::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(ClipboardText());
    return;
  }
  QDialog::keyPressEvent(event);
}

QString SpectralWindow::ClipboardText() const {
  const QChar tab('\t'), lf('\n');
  QString text;
  text += tab + findChild<QLabel*>("P_Titre")->text() +
          " Type : " + findChild<QComboBox*>("cbType")->currentText() +
          " Fenêtre : " + findChild<QComboBox*>("cbFenetre")->currentText() + lf + lf;
  // A cell without an item counts as empty text, so its tab is still written and later columns
  // stay in line.
  const auto cell = [](const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
  };
  for (int n = 1; n <= kPanels; ++n) {
    text += QString::number(n) + tab + Description(n)->text() + lf;
    text += QString(2, tab) + findChild<QLabel*>(QStringLiteral("lFFTX_%1").arg(n))->text() +
            QString(layout_.titleTabs, tab) +
            findChild<QLabel*>(QStringLiteral("lFFTY_%1").arg(n))->text() + lf;
    const QTableWidget* x = Grid('X', n);
    const QTableWidget* y = Grid('Y', n);
    // The Y table leaves out its column 0, the row titles already written with X. With 7 columns a
    // line has 7 X cells, one empty cell as separator and 6 Y cells, each followed by a tab.
    for (int row = 0; row < layout_.rows; ++row) {
      for (int column = 0; column < layout_.columns; ++column) text += cell(x, row, column) + tab;
      text += tab;
      for (int column = 1; column < layout_.columns; ++column) text += cell(y, row, column) + tab;
      text += lf;
    }
    text += lf;
    text += lf;
  }
  return text;
}

}  // namespace vard99
