/*
 * Paints one cell of the appointment grid, choosing its form from the column, the row and the
 * first character of the layout's text. DrawAgendaCell settles column 0 first, then skipped cells,
 * titles, closed and partial slots, and last appointments and free cells. An appointment that
 * shares its slot gets the partial mark on top and its own body below. Nothing is kept between
 * calls except what the canvas holds.
 */
#include "records/agenda_drawing.h"

#include <QPolygon>

#include "platform/canvas.h"
#include "records/agenda_layout.h"
#include "records/agenda_objets.h"

namespace vard99 {

namespace {

constexpr int kMarkHeight = 8;
constexpr int kMinutesLeft = 43;
constexpr int kMinutesRaise = 7;
const QColor kRed = platform::colorFromRef(255);

QFont Points(int points) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(points);
  return font;
}

struct Box {
  int l, t, r, b;  // right and bottom exclusive
  int w() const { return r - l; }
  int h() const { return b - t; }
};

// The far edges are computed from the width and height because QRect::right() and bottom() lie one
// pixel short of them.
Box BoxOf(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

void FillTriangle(platform::Canvas& canvas, const QPolygon& points) {
  // The canvas has no polygon: its painter draws it in the marker's colour.
  QPainter& painter = canvas.painter();
  painter.save();
  painter.setPen(kRed);
  painter.setBrush(kRed);
  painter.drawPolygon(points);
  // Restoring the painter keeps the red pen and brush from leaking into what the canvas draws
  // next.
  painter.restore();
}

// The hours are characters 0 and 1 and the minutes characters 3 and 4, so "08:30" gives a large
// "08" and a small raised "30" to its right.
void DrawTime(platform::Canvas& canvas, const QString& label, const Box& b, bool now) {
  canvas.fillRect(b.l, b.t, b.r, b.b, Qt::white);
  if (now)
    FillTriangle(canvas,
                 QPolygon({QPoint(b.l + 1, b.t + b.h() / 3), QPoint(b.l + 16, b.t + b.h() / 2),
                           QPoint(b.l + 1, b.t + 2 * b.h() / 3)}));
  canvas.setTextColor(Qt::black);
  canvas.setFont(Points(14));
  canvas.textCentred(b.l, b.t, b.r, b.b, label.left(2).toStdString());
  canvas.setFont(Points(10));
  canvas.textCentred(b.l + kMinutesLeft, b.t - kMinutesRaise, b.r, b.b - kMinutesRaise,
                     label.mid(3, 2).toStdString());
}

void DrawTitle(platform::Canvas& canvas, const QString& text, const Box& b) {
  canvas.fillRect(b.l, b.t, b.r, b.b, Qt::white);
  if (AgendaLayout::TitleIsToday(text)) {
    const int x = (b.l + b.r) / 2;
    FillTriangle(
        canvas, QPolygon({QPoint(x - 11, b.b - 11), QPoint(x + 11, b.b - 11), QPoint(x, b.b - 1)}));
  }
  canvas.setTextColor(Qt::black);
  canvas.setFont(Points(14));
  canvas.textCentred(b.l, b.t, b.r, b.b, AgendaLayout::TitleText(text).toStdString());
}

}  // namespace

// The mark covers the left third of the width and 8 pixels of height: in a cell 90 wide it is 30
// by 8. The black line runs under it, up its right side and along the top of the rest.
void DrawPartialMark(platform::Canvas& canvas, const QRect& rect, uint32_t colour) {
  const Box b = BoxOf(rect);
  canvas.fillRect(b.l, b.t, b.r, b.b, Qt::white);
  canvas.fillRect(b.l, b.t, b.l + b.w() / 3, b.t + kMarkHeight, platform::colorFromRef(colour));
  canvas.setPen(Qt::black, 2);
  canvas.moveTo(b.l, b.t + kMarkHeight);
  canvas.lineTo(b.l + b.w() / 3, b.t + kMarkHeight);
  canvas.lineTo(b.l + b.w() / 3, b.t);
  canvas.lineTo(b.r, b.t);
}

void DrawAgendaCell(platform::Canvas& canvas, const AgendaLayout& layout, int col, int row,
                    const QRect& rect, int nowRow) {
  const QString& text = layout.Text(col, row);
  Box b = BoxOf(rect);
  const bool header = row < layout.HeaderRows();
  if (col == 0) {
    if (header) {
      canvas.fillRect(b.l, b.t, b.r, b.b, Qt::white);
    } else {
      DrawTime(canvas, text, b, row == nowRow);
    }
    return;
  }
  // Tested before the header case, so such a cell is left untouched even in a title row.
  if (text == QLatin1String("#")) return;
  if (header) {
    DrawTitle(canvas, text, b);
    return;
  }
  const QColor white(Qt::white);
  if (text.startsWith(QLatin1Char('&'))) {
    const auto colour = AgendaLayout::MarkColour(text);
    // The fill reaches one pixel below the cell, as it does for joined appointments; a mark
    // without a colour is painted white.
    canvas.fillRect(b.l, b.t, b.r, b.b + 1, colour ? platform::colorFromRef(*colour) : white);
    return;
  }
  if (text.startsWith(QLatin1Char('%'))) {
    DrawPartialMark(canvas, rect, AgendaLayout::MarkColour(text).value_or(kWhiteRef));
    return;
  }
  const TCellObject* object = layout.Object(col, row);
  if (object == nullptr) {
    canvas.fillRect(b.l, b.t, b.r, b.b, white);
    return;
  }
  const QColor colour = platform::colorFromRef(ObjetColour(object->Objet));
  // The earlier appointment's colour takes the left third of the strip and this one's the rest.
  // Moving the top down by 8 keeps the body and its centred text clear of the mark.
  if (object->SharedMark == 2) {
    DrawPartialMark(canvas, rect, object->PrevColour);
    canvas.fillRect(b.l + b.w() / 3, b.t, b.r, b.t + kMarkHeight, colour);
    b.t += kMarkHeight;
  }
  const QString& below = layout.Text(col, row + 1);
  const TCellObject* next = layout.Object(col, row + 1);
  // When the appointment goes on into the row below, the fill extends one pixel down so that no
  // line separates the two cells.
  const bool joined = below.startsWith(QLatin1Char('%')) ||
                      (next != nullptr && next->SharedMark == 2) || object->Slots > 1;
  canvas.fillRect(b.l, b.t, b.r, b.b + (joined ? 1 : 0), colour);
  canvas.setPen(Qt::black, 1);
  canvas.setTextColor(Qt::black);
  canvas.setFont(Points(10));
  canvas.textCentred(b.l, b.t, b.r, b.b, text.toStdString());
}

}  // namespace vard99
