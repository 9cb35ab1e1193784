// The appointment book's page for the agenda report: the grid drawn afresh from its cell
// texts and cell objects into a bitmap of the report's printable size.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Canvas;
}

namespace vard99 {

class AgendaLayout;

// Row height, column widths and text offset of a page of width × height pixels.
struct AgendaPageGeometry {
  int RowHeight = 0;
  int FirstColumn = 0;  // the time column
  int Column = 0;
  int TextOffset = 0;
};
AgendaPageGeometry AgendaPageGeometryOf(int width, int height, int rows, int cols, int textHeight);

// A text the page writes into a cell.
struct AgendaPageText {
  int Col = 0;
  int Row = 0;
  QString Text;
};

// Draws the layout's page (white background expected) on width × height pixels; the
// texts written, cell by cell, into `written` when given.
void DrawAgendaPage(platform::Canvas& canvas, const AgendaLayout& layout, int width, int height,
                    std::vector<AgendaPageText>* written = nullptr);

// The report's title: the day, the week with its number, or the month's days shown.
QString AgendaPrintTitle(const AgendaLayout& layout);

// How a start cell's text is written into a cell of width × height pixels: whole, on as
// many lines as the height holds, in the largest size from the page's own down to a
// smallest readable one. `Whole` is false when even that does not hold it (it is cut).
struct AgendaCellText {
  int Points = 0;
  QStringList Lines;
  bool Whole = false;
};
AgendaCellText FitAgendaCellText(const QString& text, int width, int height);

}  // namespace vard99
