// The drawing of one cell of the appointment book's grid from its encoded text and
// object (agenda_layout.h): time labels, titles, closed, partial and start cells.
#pragma once

#include <QRect>
#include <cstdint>

namespace platform {
class Canvas;
}

namespace vard99 {

class AgendaLayout;

// `nowRow`: the time row of the present time, which column 0 marks with a red arrow.
// `rect` is the cell's rectangle (for a spanning title, the whole span).
void DrawAgendaCell(platform::Canvas& canvas, const AgendaLayout& layout, int col, int row,
                    const QRect& rect, int nowRow);

// The partial slot: an earlier appointment of that colour ends inside it.
void DrawPartialMark(platform::Canvas& canvas, const QRect& rect, uint32_t colour);

}  // namespace vard99
