/*
 * Compares two or four measurements in a modal window: a grid of ten values for each, and grids
 * giving surface and length of one slot as a percentage of another. ShowModal calls Fill, which
 * writes titles, labels, values and quotients, and hides the second half when slots 3 and 4 are
 * empty. Afterwards the quotient buttons swap their pair in place, and Ctrl+C copies the grids as
 * text. The measurements are only read.
 */
#include "posture/tfm_post_comp.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>
#include <array>

#include "shell/grid_cells.h"
#include "shell/posture_figures.h"
#include "shell/value_format.h"
#include "measurements/t_mesures.h"
#include "platform/text.h"
#include "posture/ui_tfm_post_comp.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/main_window_link.h"
#include "shell/posture_services.h"
#include "shell/print_busy.h"

namespace vard99 {

namespace {

constexpr int kGridColumns = 10;
constexpr int kGridFontSize = 8;
// Positions in the slot's result block.
constexpr int kLength = 0, kSurface = 1;
// Column 4 of a posture-only slot: length per surface, not a value of the block.
constexpr int kLengthPerSurface = -1;
// The block value of each column, for a posture-only slot ("P") and for any other. The
// lateral speed is value 3 and the antero-posterior deviation value 9 of the posture
// summary record.
constexpr std::array<int, kGridColumns> kPostureColumns = {
    kSurface, kLength, 11, 12, kLengthPerSurface, 3, 7, 5, 9, 2};
// Both tables must keep the column order of the titles in ShowTitles. Here column 6, titled LFS,
// reads value 25 and column 7, titled VFY, reads value 24, so the numbers do not simply rise.
constexpr std::array<int, kGridColumns> kOtherColumns = {kSurface, kLength, 11, 12, 22,
                                                         23,       25,      24, 26, 2};
// A quotient button's Tag above this is the reversed pair.
constexpr int kLastForwardTag = 9;

// Names the translation context itself, because free functions have no tr() of the class.
QString Tr(const char* text) {
  return QCoreApplication::translate("TfmPostComp", text);
}

QString WithUnit(const char* title, const QString& unit) {
  return Tr(title) + " (" + unit + ")";
}

// The quotient of each Tag: the grid, numerator and denominator slots, caption suffix.
struct QuotientPair {
  int tag;
  int grid;
  int a, b;
  const char* suffix;
};
// A reversed pair has ten times the forward Tag, the same grid, and a and b exchanged. B_Q21Click
// relies on this factor of ten.
constexpr std::array<QuotientPair, 8> kPairs = {{{1, 1, 2, 1, " 2/1"},
                                                 {2, 2, 4, 3, " 4/3"},
                                                 {3, 3, 3, 1, " 3/1"},
                                                 {4, 4, 4, 2, " 4/2"},
                                                 {10, 1, 1, 2, " 1/2"},
                                                 {20, 2, 3, 4, " 3/4"},
                                                 {30, 3, 1, 3, " 1/3"},
                                                 {40, 4, 2, 4, " 2/4"}}};

}  // namespace

TfmPostComp::TfmPostComp(Configuration& config, const TMesures& measures, SlotCaption caption,
                         QWidget* parent)
    : QDialog(parent),
      config_(config),
      measures_(measures),
      caption_(std::move(caption)),
      ui_(std::make_unique<Ui::TfmPostComp>()) {
  ui_->setupUi(this);
  move(0, 0);
  // The window is as high as its four grids and quotients need, no more.
  // The window previews keys: Ctrl+C copies the whole comparison, whichever control has
  // the focus.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // One handler serves the four buttons; the captured button tells it which pair to turn.
  for (QPushButton* button : {ui_->B_Q21, ui_->B_Q43, ui_->B_Q31, ui_->B_Q42})
    connect(button, &QPushButton::clicked, this, [this, button] { B_Q21Click(button); });
  connect(ui_->btPrint, &QPushButton::clicked, this, &TfmPostComp::btPrintClick);
  ApplyFormStyle(this, config_);
}

TfmPostComp::~TfmPostComp() = default;

void TfmPostComp::btPrintClick() {
  // Held in a named variable so that it lasts until the print call returns.
  const PrintBusy busy(ui_->btPrint);
  // Four measurements when the panel of measurements 3 and 4 shows.
  if (const auto& print = CurrentPostureServices().printPostComp)
    print(this, ui_->P_Comp4->isHidden() ? 2 : 4);
}

// Fill comes before exec, so the window opens with its final texts and height.
int TfmPostComp::ShowModal() {
  Fill();
  return exec();
}

void TfmPostComp::Fill() {
  ShowTitles();
  ui_->Label1->setText(LabelText(1));
  ui_->Label2->setText(LabelText(2));
  ShowSlot(1);
  ShowSlot(2);
  Quotient(2, 1, ui_->sgQuotient1);
  layout()->activate();  // the window and its panels at the height they will show
  // One loaded slot of the two is enough to show both, along with the three quotients that use
  // them.
  if (measures_.Slot(3).AcqKey > 0 || measures_.Slot(4).AcqKey > 0) {
    ui_->Label3->setText(LabelText(3));
    ui_->Label4->setText(LabelText(4));
    ShowSlot(3);
    ShowSlot(4);
    Quotient(4, 3, ui_->sgQuotient2);
    Quotient(3, 1, ui_->sgQuotient3);
    Quotient(4, 2, ui_->sgQuotient4);
  } else if (!ui_->P_Comp4->isHidden()) {
    // Read before hiding, while the layout still gives the panel its place: a window 700 high with
    // a panel of 260 becomes 440.
    const int lost = ui_->P_Comp4->height();
    ui_->P_Comp4->hide();
    ui_->P_Quotient->hide();
    layout()->activate();  // the smaller least height, before the window takes it
    resize(width(), height() - lost);
  }
}

// The kind of slot 1 chooses the headings for all four grids. L/S is a length divided by an area,
// hence the inverse length as its unit.
void TfmPostComp::ShowTitles() {
  const UnitLabels& u = config_.Units;
  QStringList titles;
  if (measures_.Slot(1).Kind == MeasureKind::Posture)
    titles = {WithUnit("Surface", u.Area),      WithUnit("Longueur", u.Length),
              WithUnit("X moyen", u.Length),    WithUnit("Y moyen", u.Length),
              WithUnit("L/S", u.InverseLength), WithUnit("Vit.Lat.", u.Speed),
              WithUnit("Vit.Ant.", u.Speed),    WithUnit("Var.Lat.", u.Length),
              WithUnit("Var.Ant.", u.Length),   WithUnit("Vit. moy", u.Speed)};
  else
    titles = {WithUnit("Surface", u.Area),
              WithUnit("Longueur", u.Length),
              WithUnit("X moyen", u.Length),
              WithUnit("Y moyen", u.Length),
              WithUnit("E. type X", u.Length),
              WithUnit("E. type Y", u.Length),
              Tr("LFS"),
              Tr("VFY"),
              WithUnit("Var. Vit.", u.Speed),
              WithUnit("Vit. moy", u.Speed)};
  QFont small = font();
  small.setPointSize(kGridFontSize);
  for (QTableWidget* grid : {ui_->grille1, ui_->grille2, ui_->grille3, ui_->grille4}) {
    for (int column = 0; column < kGridColumns; ++column) SetCell(grid, 0, column, titles[column]);
  }
  for (QTableWidget* grid :
       {ui_->sgQuotient1, ui_->sgQuotient2, ui_->sgQuotient3, ui_->sgQuotient4}) {
    SetCell(grid, 0, 0, WithUnit("Surface", u.Area));
    SetCell(grid, 0, 1, WithUnit("Longueur", u.Length));
  }
  // Covers the value and quotient grids alike. The font is set before the resizing, which measures
  // the text with it.
  for (QTableWidget* grid : findChildren<QTableWidget*>()) {
    grid->setFont(small);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setCurrentItem(nullptr);
    grid->resizeColumnsToContents();
    grid->resizeRowsToContents();
    // Exactly two rows and the frame: rows of 20 with a frame of 1 give 42.
    grid->setFixedHeight(grid->rowHeight(0) + grid->rowHeight(1) + 2 * grid->frameWidth());
  }
}

// Without a caption function the text ends after the colon. For a coupled comparison the
// stimulation label follows, with each carriage return turned into a dash to keep it on one line.
QString TfmPostComp::LabelText(int slot) const {
  QString text = QString::number(slot) + " : " + (caption_ ? caption_(slot) : QString());
  if (measures_.Slot(1).Kind == MeasureKind::Coupled)
    text +=
        " - " + QString::fromStdString(measures_.Slot(slot).StimulationLabel).replace('\r', " - ");
  return text;
}

void TfmPostComp::ShowSlot(int slot) {
  // The grid is found by its object name, so grille1 to grille4 must keep their names in the form.
  auto* grid = control<QTableWidget>(("grille" + std::to_string(slot)).c_str());
  const TMesureSlot& s = measures_.Slot(slot);
  const float* block = s.PostureStats.Value;
  // Chosen by the kind of this slot: column 4 is then either a computed length per surface or
  // value 22 of the block.
  const auto& columns = s.Kind == MeasureKind::Posture ? kPostureColumns : kOtherColumns;
  const std::string format = PathFormat();
  for (int column = 0; column < kGridColumns; ++column) {
    QString text;
    if (columns[column] != kLengthPerSurface)
      text = QString::fromStdString(ShownValue(format, block[columns[column]]));
    else if (block[kSurface] != 0)
      text = QString::fromStdString(ShownValue(format, double(block[kLength]) / block[kSurface]));
    SetCell(grid, 1, column, text);
  }
  // Fitted again because ShowTitles sized the columns before these values were written.
  grid->resizeColumnsToContents();
}

// Slot a as a percentage of slot b: 150 against 120 shows 125.00. Surface and length are checked
// separately, so a zero in one empties only its own cell.
void TfmPostComp::Quotient(int a, int b, QTableWidget* grid) {
  const float* numerator = measures_.Slot(a).PostureStats.Value;
  const float* denominator = measures_.Slot(b).PostureStats.Value;
  for (const auto& [column, at] : {std::pair{0, kSurface}, std::pair{1, kLength}}) {
    SetCell(grid, 1, column,
            denominator[at] != 0 ? QString::fromStdString(platform::formatNumber(
                                       "%.02f", double(numerator[at]) * 100 / denominator[at]))
                                 : QString());
  }
}

// The button's Tag remembers the direction between clicks: 3 becomes 30, which shows slot 1 over
// slot 3 in sgQuotient3, and the next click brings back 3.
void TfmPostComp::B_Q21Click(QPushButton* sender) {
  int tag = footprint::TagOf(sender);
  tag = tag > kLastForwardTag ? tag / 10 : tag * 10;
  footprint::SetTag(sender, tag);
  for (const QuotientPair& pair : kPairs) {
    if (pair.tag != tag) continue;
    sender->setText(Tr("Quotients") + pair.suffix);
    Quotient(pair.a, pair.b,
             control<QTableWidget>(("sgQuotient" + std::to_string(pair.grid)).c_str()));
  }
}

// Columns are separated by tabs. The leading tab of the title line matches the one before each row
// of values, so titles and values line up when pasted into a table. The titles come from the first
// grid, as all four carry the same ones.
QString TfmPostComp::ClipboardText() const {
  QString text = "\t";
  for (int column = 0; column < kGridColumns; ++column)
    text += CellText(ui_->grille1, 0, column) + '\t';
  text += "\n\n";
  for (int n = 1; n <= 4; ++n) {
    const std::string suffix = std::to_string(n);
    text += control<QLabel>(("Label" + suffix).c_str())->text() + "\n\t";
    const auto* grid = control<QTableWidget>(("grille" + suffix).c_str());
    for (int column = 0; column < kGridColumns; ++column) text += CellText(grid, 1, column) + '\t';
    text += "\n\n";
  }
  return text;
}

// True means the key was used and must go no further. The modifier is tested as a bit, so Ctrl+C
// with Shift also copies.
bool TfmPostComp::CopyKey(QKeyEvent* event) {
  if (event->key() != Qt::Key_C || !(event->modifiers() & Qt::ControlModifier)) return false;
  QApplication::clipboard()->setText(ClipboardText());
  return true;
}

bool TfmPostComp::eventFilter(QObject* watched, QEvent* event) {
  // Returning true stops the key before the focused control can do its own copy.
  if (event->type() == QEvent::KeyPress && CopyKey(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

// The filter sits on the children only, so keys sent to the window itself are handled here. The
// base class gets the others, which keeps Escape working.
void TfmPostComp::keyPressEvent(QKeyEvent* event) {
  if (!CopyKey(event)) QDialog::keyPressEvent(event);
}

}  // namespace vard99
