/*
 * Fills up to four tables with the left and right values of walkway measurements and fits the
 * dialog's fixed size to the tables in use. The constructor lays the grids out once, with row
 * titles and headings; ShowModal then fills them slot by slot and enters the modal loop only for a
 * positive mode. Fill asks the library for the results of one slot's acquisition, keeps the
 * integers among them and lets SpacioCells decide which row each value goes to.
 */
#include "footprint/tfm_spacio_temp.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <variant>

#include "footprint/spacio_temp_rows.h"
#include "footprint/ui_tfm_spacio_temp.h"
#include "measurements/t_mesures.h"
#include "shell/form_style.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr int kTitleColumnWidth = 200;
constexpr int kRowHeight = 20;
// The grid's rows once filled: the table and room below it.
constexpr int kFilledRows = 19;
constexpr int kMargin = 16;
// Odd rows stand out in light blue (the library's colour value 16244682).
const QColor kOddRow(0xCA, 0xE0, 0xF7);

// A cell in the colours and alignment of its row and column.
QTableWidgetItem* Cell(QTableWidget* grid, int row, int column) {
  QTableWidgetItem* item = grid->item(row, column);
  // A position has no item until one is set. The table takes ownership in setItem, so the returned
  // pointer is for immediate use and must not be deleted.
  if (item == nullptr) {
    item = new QTableWidgetItem;
    grid->setItem(row, column, item);
  }
  item->setBackground(row % 2 == 1 ? kOddRow : QColor(Qt::white));
  item->setTextAlignment(Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignHCenter));
  return item;
}

}  // namespace

TfmSpacioTemp::TfmSpacioTemp(Configuration& config, const TMesures& measures, QWidget* parent)
    : QDialog(parent), config_(config), measures_(measures), ui_(std::make_unique<Ui::TfmSpacioTemp>()) {
  ui_->setupUi(this);
  FormCreate();
}

TfmSpacioTemp::~TfmSpacioTemp() = default;

// Slots and grids share the numbering 1 to 4. ShowModal passes the result to Fill unchecked, so
// kSlotCount must not exceed the four entries here and in its labels array.
QTableWidget* TfmSpacioTemp::Grid(int n) const {
  QTableWidget* grids[] = {ui_->sg1, ui_->sg2, ui_->sg3, ui_->sg4};
  return n >= 1 && n <= 4 ? grids[n - 1] : nullptr;
}

void TfmSpacioTemp::FormCreate() {
  for (int n = 1; n <= 4; ++n) {
    QTableWidget* grid = Grid(n);
    grid->setColumnCount(3);
    grid->setRowCount(walkway::kSpacioRows);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setColumnWidth(0, kTitleColumnWidth);
    // The value columns halve what the title column leaves, less 5 pixels: a grid 505 wide gives
    // (505 - 200 - 5) / 2 = 150 each.
    const int rest = (grid->width() - kTitleColumnWidth - 5) / 2;
    grid->setColumnWidth(1, rest);
    grid->setColumnWidth(2, rest);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setCurrentCell(0, 0);
    for (int row = 0; row < walkway::kSpacioRows; ++row) {
      Cell(grid, row, 0)->setText(walkway::SpacioRowTitles()[static_cast<std::size_t>(row)]);
      Cell(grid, row, 1);
      Cell(grid, row, 2);
    }
    // The real header is hidden, so row 0 carries the headings of the two value columns.
    Cell(grid, 0, 1)->setText(QStringLiteral("Gauche"));
    Cell(grid, 0, 2)->setText(QStringLiteral("Droit"));
    // Shown only: a disabled grid keeps its text black.
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    grid->setPalette(palette);
    grid->setEnabled(false);
  }
  ApplyFormStyle(this, config_);
}

QString TfmSpacioTemp::SlotCaption(int slot) const {
  const TMesureSlot& s = measures_.Slot(slot);
  return QString::fromStdString(s.PatientName) + QStringLiteral(" - ") + QString::fromStdString(s.ExamDate) +
         QStringLiteral(" - ") + QString::fromStdString(s.MeasureTime);
}

void TfmSpacioTemp::Fill(QTableWidget* grid, int slot) {
  const TMesureSlot& s = measures_.Slot(slot);
  // For another kind of measurement the grid keeps its titles and empty value cells.
  if (s.Kind != MeasureKind::Walkway) return;
  // Set before the query, so a failed query still leaves the longer table with its values blank.
  // Cell creates the items that the added rows lack.
  grid->setRowCount(kFilledRows);
  TDrResultList list;
  if (VDResultDR(s.AcqKey, -3, 0, &list) < 0) return;
  // The results are a list of mixed types. SpacioCells gets the integers alone, in the library's
  // order, so that order must be kept.
  std::vector<int32_t> values;
  for (const auto& entry : list)
    if (const auto* value = std::get_if<int32_t>(&entry)) values.push_back(*value);
  for (const walkway::SpacioCell& cell : walkway::SpacioCells(values)) {
    Cell(grid, cell.row, 1)->setText(cell.left);
    Cell(grid, cell.row, 2)->setText(cell.right);
  }
}

int TfmSpacioTemp::ShowModal(int mode) {
  const QSize panel = ui_->Panel1->size();
  QLabel* labels[] = {ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4};
  if (mode == 1) {
    setFixedSize(panel.width() + 2 * kMargin, panel.height() + 2 * kMargin);
    Fill(ui_->sg1, measures_.CurrentSlot);
    ui_->Label1->setText(SlotCaption(measures_.CurrentSlot));
  } else {
    for (int k = 1; k <= kSlotCount; ++k) {
      // An acquisition key of 0 marks an empty slot; its grid and label stay as the form made
      // them.
      if (measures_.Slot(k).AcqKey == 0) continue;
      Fill(Grid(k), k);
      labels[k - 1]->setText(QString::number(k) + QStringLiteral(" : ") + SlotCaption(k));
    }
    const auto loaded = [this](int k) { return measures_.Slot(k).AcqKey != 0; };
    // The panels form a two by two block, so slot 3 or 4 needs both directions and slot 2 only the
    // width. With slots 1 and 3 loaded and a panel of 400 by 300, the window becomes 2 * 400 + 48
    // = 848 by 2 * 300 + 48 = 648.
    const bool wide = loaded(2) || loaded(3) || loaded(4);
    const bool high = loaded(3) || loaded(4);
    setFixedSize(wide ? 2 * panel.width() + 3 * kMargin : panel.width() + 2 * kMargin,
                 high ? 2 * panel.height() + 3 * kMargin : panel.height() + 2 * kMargin);
  }
  if (mode <= 0) return 0;
  return exec();
}

}  // namespace vard99
