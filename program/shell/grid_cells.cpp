/*
 * Reads and writes cell texts through the grid's items, where a cell never written may have none.
 */
#include "shell/grid_cells.h"

#include <QString>
#include <QTableWidget>

namespace vard99 {

void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
  if (QTableWidgetItem* item = grid->item(row, column)) {
    item->setText(text);
  } else {
    // The grid takes ownership of the new item.
    grid->setItem(row, column, new QTableWidgetItem(text));
  }
}

QString CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item != nullptr ? item->text() : QString();
}

}  // namespace vard99
