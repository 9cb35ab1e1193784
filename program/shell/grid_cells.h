// The texts of a grid's cells, whether or not a cell has its item yet.
#pragma once

class QString;
class QTableWidget;

namespace vard99 {

// Writes the cell's text, making its item when it has none.
void SetCell(QTableWidget* grid, int row, int column, const QString& text);
// The cell's text; empty when it has no item.
QString CellText(const QTableWidget* grid, int row, int column);

}  // namespace vard99
