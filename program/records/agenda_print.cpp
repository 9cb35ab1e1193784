/*
 * Paints a finished grid column by column and builds the report's title. The geometry comes first,
 * from the page size and the grid's counts; then the lines are drawn, and the cells' fills and
 * texts go over them. The kind of each cell is read from its encoded text, while the appointment's
 * wording comes from its cell object. Going down a column, a start cell queues details that the
 * filled slots below it use up, so rows must be visited from top to bottom.
 */
#include "records/agenda_print.h"

#include <QFontMetrics>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/canvas.h"
#include "records/agenda_layout.h"
#include "records/agenda_objets.h"

namespace vard99 {

namespace {

constexpr int kMargin = 5;
constexpr int kMinFirstColumn = 40;
constexpr double kFirstColumnShare = 0.6;
constexpr uint32_t kLineGrey = 12632256;
constexpr int kPhoneLength = 50;
constexpr int kTextPoints = 9;
constexpr int kSmallestTextPoints = 6;
const char* const kPageFont = "DejaVu Sans";

QFont PageFont(int points) {
  QFont font(QString::fromLatin1(kPageFont));
  font.setPointSize(points);
  return font;
}

// The words of `text` on lines no wider than `width`; empty when a word alone is wider.
QStringList WrapWords(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // Giving up here makes FitAgendaCellText try a smaller size instead of breaking a word.
    if (metrics.horizontalAdvance(word) > width) return {};
    if (!lines.isEmpty() &&
        metrics.horizontalAdvance(lines.back() + QLatin1Char(' ') + word) <= width)
      lines.back() += QLatin1Char(' ') + word;
    else
      lines << word;
  }
  return lines;
}

// Halves to the even neighbour.
int Round(double v) {
  return static_cast<int>(std::nearbyint(v));
}

std::string Std(const QString& text) {
  return text.toStdString();
}

}  // namespace

AgendaPageGeometry AgendaPageGeometryOf(int width, int height, int rows, int cols, int textHeight) {
  AgendaPageGeometry g;
  if (rows <= 0 || cols <= 1) return g;
  g.RowHeight = Round((height - 2.0 * kMargin) / rows);
  // Three steps share out the width. For 810 pixels and 8 columns: 800 / 8 = 100, so the time
  // column asks for 60; the other seven get 740 / 7, rounded to 106; the time column then takes
  // what is left, 800 - 742 = 58. Because of this last step the columns fill the page exactly, and
  // the time column can end slightly under its minimum.
  int cw = Round((width - 2.0 * kMargin) / cols);
  int c0 = std::max(kMinFirstColumn, Round(cw * kFirstColumnShare));
  cw = Round(static_cast<double>(width - 2 * kMargin - c0) / (cols - 1));
  c0 = width - 2 * kMargin - (cols - 1) * cw;
  g.Column = cw;
  g.FirstColumn = c0;
  g.TextOffset = (g.RowHeight - textHeight) / 2;
  // Where the text is about as high as the row or higher, centring gives less than 1 and half the
  // row height is used.
  if (g.TextOffset < 1) g.TextOffset = g.RowHeight / 2;
  return g;
}

AgendaCellText FitAgendaCellText(const QString& text, int width, int height) {
  for (int points = kTextPoints; points >= kSmallestTextPoints; --points) {
    const QFontMetrics metrics(PageFont(points));
    // Size goes down only after both one line and wrapped lines have failed at the present one. A
    // single line is tested for its width alone.
    if (metrics.horizontalAdvance(text) <= width) return {points, {text}, true};
    const QStringList lines = WrapWords(text, metrics, width);
    if (!lines.isEmpty() && static_cast<int>(lines.size()) * metrics.height() <= height)
      return {points, lines, true};
  }
  return {kTextPoints, {text}, false};
}

void DrawAgendaPage(platform::Canvas& canvas, const AgendaLayout& layout, int width, int height,
                    std::vector<AgendaPageText>* written) {
  const QFont font = PageFont(kTextPoints);
  canvas.setFont(font);
  canvas.setTextColor(Qt::black);
  const int rows = layout.RowCount();
  const int cols = layout.ColCount();
  const AgendaPageGeometry g = AgendaPageGeometryOf(width, height, rows, cols, canvas.textHeight());
  // The geometry stays at zero for a grid without rows or with only the time column, so nothing is
  // drawn then.
  if (g.RowHeight <= 0 || g.Column <= 0) return;
  const int rh = g.RowHeight, cw = g.Column, c0 = g.FirstColumn, to = g.TextOffset;
  const bool several = layout.Users.size() > 1;

  canvas.setPen(platform::colorFromRef(kLineGrey));
  canvas.line(kMargin, kMargin, kMargin, height - kMargin);
  canvas.line(kMargin + c0, kMargin, kMargin + c0, height - kMargin);
  for (int t = 1; t <= cols + 1; ++t) {
    const int x = kMargin + c0 + t * cw;
    // With two practitioners the odd lines part the two columns of one day, so they begin below
    // the title that spans both.
    canvas.line(x, t % 2 == 1 && several ? kMargin + rh : kMargin, x, height - kMargin);
  }
  for (int j = 0; j <= rows + 1; ++j)
    canvas.line(kMargin, kMargin + j * rh, width - kMargin, kMargin + j * rh);

  canvas.setPen(Qt::black);
  canvas.setNoBrush();
  // Declared outside the loops because note captures them by reference and records the cell being
  // drawn.
  int col = 0, row = 0;
  // Every text is written over the cell's own fill.
  auto note = [&](const QString& text) {
    canvas.setNoBrush();
    if (written != nullptr) written->push_back({col, row, text});
    return Std(text);
  };
  for (col = 0; col < cols; ++col) {
    // The telephone and purpose of the appointment above, for its next two slots.
    std::deque<QString> pending;
    // These edges hold from column 1 on; the time column is placed by kMargin and c0 instead.
    const int xl = kMargin + c0 + (col - 1) * cw;
    const int xr = kMargin + c0 + col * cw;
    for (row = 0; row < rows; ++row) {
      const QString& text = layout.Text(col, row);
      if (text.isEmpty()) continue;
      const int top = kMargin + row * rh;
      if (col == 0) {
        // Centred by its width: its height would push the label into the next column.
        canvas.textOut(kMargin + (c0 - canvas.textWidth("XX:XX")) / 2, top + to + 1, note(text));
        continue;
      }
      if (row == 0) {
        // The title to the left is centred across this column too, so nothing is written here.
        if (text.startsWith(QLatin1Char('#'))) continue;
        const int span = AgendaLayout::TitleSpan(text);
        // "3_" is cut off, and the rest is centred over 3 * cw pixels from this column's left
        // edge.
        const QString title = span > 1 ? text.mid(2) : text;
        canvas.textOut(
            kMargin + c0 + (col - 1) * cw + (span * cw - canvas.textWidth(Std(title))) / 2,
            top + to + 1, note(title));
        continue;
      }
      // The month has a single header row, so its row 1 is already a time row.
      if (row == 1 && several && layout.View != AgendaView::Month) {
        canvas.textCentred(xl + 5, top + 1, xr, top + rh, note(text));
        continue;
      }
      if (text.startsWith(QLatin1Char('&'))) {
        const uint32_t colour = AgendaLayout::MarkColour(text).value_or(kWhiteRef);
        canvas.fillRect(xl + 1, top + 1, xr, top + rh + 1, platform::colorFromRef(colour));
        // A closed slot ends the run, so details still waiting are dropped and not written into
        // it.
        if (colour == kClosedColour) {
          pending.clear();
        } else if (!pending.empty()) {
          // One detail goes into each filled slot: an appointment of three slots shows the
          // patient, then the telephone, then the purpose. One of two slots shows no purpose.
          canvas.textCentred(xl, top + to + 1, xr, top + rh, note(pending.front()));
          pending.pop_front();
        }
        continue;
      }
      const TCellObject* object = layout.Object(col, row);
      // Partial slots get neither fill nor text on the page.
      if (object == nullptr || text.startsWith(QLatin1Char('%'))) continue;
      // With more than one slot the fill runs past the grid line at top + rh, so that the start
      // cell joins the filled slot below.
      canvas.fillRect(xl + 1, top + 1, xr, top + rh + (object->Slots > 1 ? 2 : 0),
                      platform::colorFromRef(ObjetColour(object->Objet)));
      const bool personal = object->Objet == kPersonalObjet;
      // Whole within its cell: on more lines or smaller where one line does not hold it.
      const std::string cellText = note(personal ? ObjetLabel(object->Objet) : object->PatientText);
      const AgendaCellText fit =
          FitAgendaCellText(QString::fromStdString(cellText), xr - xl - 5, rh - 2);
      // The clip must not outlast this cell: without the matching restore, later cells would be
      // cut to this rectangle.
      canvas.painter().save();
      canvas.painter().setClipRect(QRect(QPoint(xl + 1, top + 1), QPoint(xr - 1, top + rh - 1)));
      if (fit.Lines.size() == 1 && fit.Points == kTextPoints) {
        canvas.textOut(xl + 4, top + to + 1, cellText);
      } else {
        canvas.setFont(PageFont(fit.Points));
        const int lineHeight = canvas.textHeight();
        // Centres the block of lines; when it is higher than the cell, the maximum keeps its first
        // line at the top.
        int y =
            top + 1 + std::max(0, (rh - 2 - static_cast<int>(fit.Lines.size()) * lineHeight) / 2);
        for (const QString& line : fit.Lines) {
          canvas.textOut(xl + 4, y, Std(line));
          y += lineHeight;
        }
        // The following cells are placed for the page's own size.
        canvas.setFont(font);
      }
      canvas.painter().restore();
      pending.clear();
      // Replaces whatever the previous appointment left unused. For the practitioner's own time
      // the queue stays empty, so its later slots are only filled.
      if (!personal) pending = {object->Phone.left(kPhoneLength), ObjetLabel(object->Objet)};
    }
  }
}

QString AgendaPrintTitle(const AgendaLayout& layout) {
  const QLocale french(QLocale::French);
  const QDate day = layout.CurrentDate;
  const auto date = [&](const QDate& d) {
    return french.toString(d, QStringLiteral("dd MMM yyyy"));
  };
  switch (layout.View) {
    case AgendaView::Day:
      return QStringLiteral("Agenda du %1")
          .arg(french.toString(day, QStringLiteral("dddd dd MMM yyyy")));
    case AgendaView::Week:
      return QStringLiteral("Agenda du %1 au %2 (Semaine %3)")
          .arg(date(day), date(day.addDays(6)))
          .arg(day.weekNumber());
    case AgendaView::Month:
      break;
  }
  // The month view shows its days from the current date on, not a week.
  return QStringLiteral("Agenda du %1 au %2")
      .arg(date(day), date(day.addDays(layout.DaysShown() - 1)));
}

}  // namespace vard99
