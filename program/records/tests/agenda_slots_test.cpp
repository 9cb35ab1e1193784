// The appointment dialog's slot check, the free-slot search and the agenda's printed
// page, without widgets or database.
#include "records/agenda_slots.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <map>

#include "platform/canvas.h"
#include "platform/tests/qt_test_app.h"
#include "records/agenda_layout.h"
#include "records/agenda_objets.h"
#include "records/agenda_print.h"

namespace vard99 {
namespace {

// Checks the agenda's calculations on fixed dates: whether a lengthened or new appointment fits,
// which free times are proposed, and what the printed page holds. The slot cases put marked texts
// into a layout built for one day and ask for both the rows examined and the verdict. The search
// cases feed opening hours and bookings through callbacks, then compare the results as printed
// lines. The print cases go from page geometry to a page drawn in memory, whose written texts and
// pixels are read back. The search tests count from this Monday, so the weekdays they expect
// follow from it.
const QDate kSlotsMonday(2026, 12, 14);

// Times are minutes from midnight, so 540 to 720 is 09:00 to 12:00. The fields not set here keep
// their defaults.
AgendaSettings SlotSettings(int start, int end, int shortLength) {
  AgendaSettings s;
  s.DayStart = start;
  s.DayEnd = end;
  s.ShortLength = shortLength;
  return s;
}

// One practitioner's day 09:00-12:00 in 30-minute slots: row 1 is 09:00.
AgendaLayout Day() {
  // Built without any appointment, so whatever text a cell holds afterwards comes from the test
  // itself. The three hours give rows 1 to 6, the last one being 11:30.
  AgendaLayout l;
  l.View = AgendaView::Day;
  l.CurrentDate = kSlotsMonday;
  l.Today = kSlotsMonday;
  l.Users = {{QStringLiteral("ADMIN"), 1, 3}};
  EXPECT_TRUE(l.Build(false, SlotSettings(540, 720, 30)));
  return l;
}

// One request against one prepared column. Keeping the expected rows beside the verdict shows
// whether a wrong answer comes from the range examined or from the reading of the cells.
struct SlotCase {
  const char* name;
  // Rows left out stay as the built day has them, which here means open and empty.
  std::map<int, QString> cells;  // row -> text in column 1
  SlotRequest request;
  bool free;
  // The start row of a new appointment is not counted: at row 1, 90 minutes in 30-minute slots
  // need three rows, so rows 2 and 3 are examined, first 2 and count 2.
  int first, count;  // the rows examined
};

// A cell with the closed colour or another patient's name blocks the length, while a "%" tail, a
// slot only partly used, does not. When editing, the rows already held are skipped: 60 to 120
// minutes from row 1 holds rows 1 and 2, so only 3 and 4 are examined. Shortening examines nothing
// and succeeds even beside a closed row.
TEST(AgendaSlots, TheLengthFitsOnlyIntoEmptyOrPartialSlots) {
  const QString closed = QStringLiteral("&") + QString::number(kClosedColour);
  const QString tail = QStringLiteral("%255");
  const SlotCase cases[] = {
      {"new 90 min, r+2 closed", {{3, closed}}, {1, 1, 30, 90, false, 0}, false, 2, 2},
      {"new 90 min, r+1 partial", {{2, tail}}, {1, 1, 30, 90, false, 0}, true, 2, 2},
      {"new 30 min needs nothing", {{2, closed}}, {1, 1, 30, 30, false, 0}, true, 2, 0},
      {"edit 60 to 120", {{4, closed}}, {1, 1, 30, 120, true, 60}, false, 3, 2},
      {"edit 60 to 30", {{2, closed}}, {1, 1, 30, 30, true, 60}, true, 1, 0},
      {"edited 45 (whole 30) to 60 over its own tail",
       {{2, tail}},
       {1, 1, 30, 60, true, 30},
       true,
       2,
       1},
      {"another appointment's start",
       {{2, QStringLiteral("DURAND Léa")}},
       {1, 1, 30, 60, false, 0},
       false,
       2,
       1},
      {"past the day's last slot", {}, {1, 6, 30, 90, false, 0}, false, 7, 2},
      {"short length 0", {}, {1, 1, 0, 30, false, 0}, false, 1, 0},
  };
  for (const SlotCase& c : cases) {
    // A fresh day for each case, since the texts set for one would otherwise block the next.
    AgendaLayout l = Day();
    for (const auto& [row, text] : c.cells) l.SetText(1, row, text);
    const auto [first, count] = SlotRowsToExamine(c.request);
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    // A count of 0 does not by itself mean free: with a short length of 0 no row is examined, yet
    // the answer must be no. Rows beyond the grid also refuse, as for 90 minutes from row 6, which
    // would need rows 7 and 8.
    EXPECT_EQ(SlotIsFree(l, c.request), c.free) << c.name;
  }
}

// Bookings are given per day as start minute and length, so {600, 45} runs from 10:00 to 10:45.
// The present moment is left unset here; the test that depends on it builds its own search.
FreeSlotSearch Search(std::map<QDate, std::vector<BookedSlot>> booked, int length, int shortLength,
                      int start = 540, int end = 720) {
  FreeSlotSearch s;
  s.From = kSlotsMonday;
  s.Length = length;
  s.ShortLength = shortLength;
  // The argument is ignored, so the same hours apply whichever day is asked for.
  s.DayRange = [start, end](int) { return std::pair{start, end}; };
  // The map is captured by value because the search outlives this call. A day without an entry
  // counts as having no bookings.
  s.Booked = [booked](const QDate& day) {
    const auto it = booked.find(day);
    return it == booked.end() ? std::vector<BookedSlot>{} : it->second;
  };
  return s;
}

// Results are compared as the text the user would see, which checks the day, the time and the
// format together.
std::vector<QString> Lines(const std::vector<FreeSlot>& found) {
  std::vector<QString> out;
  for (const FreeSlot& s : found) out.push_back(FreeSlotLine(s));
  return out;
}

// After a booking the search resumes at its real end, 10:45, and not at the next half hour. From
// there 10:45 and 11:15 fit, but 11:45 plus 30 minutes would pass 12:00, so the fifth proposal
// falls on the next morning.
TEST(AgendaSlots, FreeSlotsAroundAnAppointmentEndingOffTheGrid) {
  const auto found = FindFreeSlots(Search({{kSlotsMonday, {{600, 45}}}}, 30, 15));
  ASSERT_EQ(found.size(), 10u);
  const std::vector<QString> lines = Lines(found);
  EXPECT_EQ(std::vector<QString>(lines.begin(), lines.begin() + 5),
            (std::vector<QString>{"14/12/2026 - 09:00", "14/12/2026 - 09:30", "14/12/2026 - 10:45",
                                  "14/12/2026 - 11:15", "15/12/2026 - 09:00"}));
}

// The bookings are 09:00 to 11:00 and, inside it, 09:30 to 10:00. The search must keep the latest
// end reached so far; taking the end of the last booking read would propose 10:00, in the middle
// of the longer one.
TEST(AgendaSlots, AnAppointmentInsideALongerOneDoesNotMoveTheSearchBack) {
  const auto found = FindFreeSlots(Search({{kSlotsMonday, {{540, 120}, {570, 30}}}}, 30, 30));
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(FreeSlotLine(found[0]), "14/12/2026 - 11:00");
  EXPECT_EQ(FreeSlotLine(found[1]), "14/12/2026 - 11:30");
}

TEST(AgendaSlots, SundaysAndDaysOffAreNeverProposedAndTwentyDaysAtMost) {
  // One slot a day (09:00-09:30); Saturday off: 14 to 19 December give five.
  FreeSlotSearch s = Search({}, 30, 30, 540, 570);
  // Indexed by Qt's day of the week, where Monday is 1, Saturday 6 and Sunday 7.
  s.WorkingDays[6] = false;
  auto found = FindFreeSlots(s);
  // Ten is the full list. With one slot a day it takes Monday to Friday of two weeks, which stays
  // within the twenty days searched.
  ASSERT_EQ(found.size(), 10u);
  for (const FreeSlot& f : found) {
    EXPECT_NE(f.Day.dayOfWeek(), 7) << FreeSlotLine(f).toStdString();
    EXPECT_NE(f.Day.dayOfWeek(), 6) << FreeSlotLine(f).toStdString();
  }
  // Every day full: the twenty days give nothing, the rows stay empty.
  s.Booked = [](const QDate&) { return std::vector<BookedSlot>{{540, 30}}; };
  EXPECT_TRUE(FindFreeSlots(s).empty());
  // A length of 0 fills the ten rows with the first free time.
  s = Search({}, 0, 30);
  // With no length the start does not advance, so the tenth result is still 09:00 on the first
  // day.
  found = FindFreeSlots(s);
  ASSERT_EQ(found.size(), 10u);
  EXPECT_EQ(FreeSlotLine(found[9]), "14/12/2026 - 09:00");
}

// The two days before the present are passed over although they lie after the start of the search.
// On Monday the starts at 09:00, 09:30 and 10:00 are already past at 10:10, so 10:30 is the first;
// 11:00 and 11:30 follow, then Tuesday.
TEST(AgendaSlots, NothingBeforeThePresentMomentIsProposed) {
  // Monday 09:00-12:00, searched from the Saturday before, on Monday at 10:10.
  FreeSlotSearch search;
  search.From = kSlotsMonday.addDays(-2);
  search.Now = QDateTime(kSlotsMonday, QTime(10, 10));
  search.Length = 30;
  search.DayRange = [](int) { return std::pair{540, 720}; };
  search.Booked = [](const QDate&) { return std::vector<BookedSlot>{}; };
  const std::vector<FreeSlot> found = FindFreeSlots(search);
  ASSERT_GE(found.size(), 4u);
  EXPECT_EQ(FreeSlotLine(found[0]), "14/12/2026 - 10:30");
  EXPECT_EQ(FreeSlotLine(found[2]), "14/12/2026 - 11:30");
  EXPECT_EQ(FreeSlotLine(found[3]), "15/12/2026 - 09:00");
  // A visit of no length: from the present minute on.
  search.Length = 0;
  const std::vector<FreeSlot> none = FindFreeSlots(search);
  ASSERT_EQ(none.size(), 10u);
  EXPECT_EQ(FreeSlotLine(none[0]), "14/12/2026 - 10:10");
}

TEST(AgendaSlots, TheLineGivesItsDayAndTimeAndAnEmptyRowNone) {
  QDate day;
  QTime time;
  ASSERT_TRUE(ReadFreeSlotLine(QStringLiteral("16/12/2026 - 14:30"), day, time));
  EXPECT_EQ(day, QDate(2026, 12, 16));
  EXPECT_EQ(time, QTime(14, 30));
  // An empty row, a missing time, a day that does not exist and an hour out of range must each be
  // refused, so that no appointment is started from a half-read line.
  for (const char* line : {"", "16/12/2026", "31/02/2026 - 14:30", "16/12/2026 - 25:00"})
    EXPECT_FALSE(ReadFreeSlotLine(QString::fromLatin1(line), day, time)) << line;
}

// Ten units of each dimension are kept for margins: 690 / 22 is 31.36, giving 31. The first column
// takes what the seven equal ones leave over, so the widths add up to exactly 990.
TEST(AgendaPrint, RowsAndColumnsFillThePage) {
  // 21 time rows and one title row on a printable height of 700.
  const AgendaPageGeometry g = AgendaPageGeometryOf(1000, 700, 22, 8, 14);
  EXPECT_EQ(g.RowHeight, 31);
  EXPECT_EQ(g.FirstColumn + 7 * g.Column, 1000 - 10);
  EXPECT_GE(g.FirstColumn, 40);
  // Halves go to the even neighbour: 690 / 20 = 34.5 gives 34.
  EXPECT_EQ(AgendaPageGeometryOf(1000, 700, 20, 8, 14).RowHeight, 34);
}

TEST(AgendaPrint, AThreeSlotAppointmentPrintsPatientTelephoneAndPurpose) {
  platform::testing::qtApp();
  // Replaces the shared purpose table, on which both the label and the colour checked below
  // depend.
  ObjetTables() = DesignObjets();
  AgendaLayout l;
  l.View = AgendaView::Day;
  l.CurrentDate = kSlotsMonday;
  l.Today = kSlotsMonday;
  l.Users = {{QStringLiteral("ADMIN"), 1, 3}};
  const AgendaSettings settings = SlotSettings(540, 720, 30);
  ASSERT_TRUE(l.Build(false, settings));
  AgendaRdv r;
  r.Key = 7;
  r.UserKey = 1;
  r.Date = kSlotsMonday;
  r.Time = QTime(9, 30);
  // From 09:30, 90 minutes cover rows 2, 3 and 4, one for each of the three texts.
  r.Duree = 90;
  r.Objet = 1;
  r.PatientFound = true;
  r.Nom = QStringLiteral("DUPONT");
  r.Prenom = QStringLiteral("Jean");
  r.Phone = QStringLiteral("0102030405");
  l.Load(settings, {r});
  QImage page(600, 400, QImage::Format_RGB888);
  page.fill(Qt::white);
  std::vector<AgendaPageText> written;
  {
    // The canvas goes out of scope before the page's pixels are read.
    platform::Canvas canvas(page);
    DrawAgendaPage(canvas, l, 600, 400, &written);
  }
  std::map<int, QString> column1;
  for (const AgendaPageText& t : written)
    if (t.Col == 1) column1[t.Row] = t.Text;
  EXPECT_EQ(column1[2], "DUPONT Jean");
  EXPECT_EQ(column1[3], "0102030405");
  EXPECT_EQ(column1[4], ObjetLabel(1));
  // Row 5 is past the appointment's end at 11:00, so no text at all may be written there.
  EXPECT_EQ(column1.count(5), 0u);
  // The start cell is filled with the purpose's colour.
  const AgendaPageGeometry g = AgendaPageGeometryOf(600, 400, l.RowCount(), l.ColCount(), 14);
  // Three pixels inside the right edge of column 1 and three below the top of row 2, past the
  // 5-pixel margin: a spot in the fill, away from the left-hand text and the borders.
  const QColor fill = page.pixelColor(5 + g.FirstColumn + g.Column - 3, 5 + 2 * g.RowHeight + 3);
  EXPECT_EQ(fill, platform::colorFromRef(ObjetColour(1)));
}

// The layout is not built, since the title needs only the view and the current date. Week and
// month count from that date and not from a Monday or the 1st: seven days reach 24 December,
// thirty reach 16 January. The week number is that of the first day.
TEST(AgendaPrint, EachTitleNamesTheDaysItShows) {
  platform::testing::qtApp();
  AgendaLayout l;
  l.CurrentDate = QDate(2026, 12, 18);
  l.Users = {{QStringLiteral("ADMIN"), 1, 3}};
  const struct {
    AgendaView view;
    const char* title;
  } cases[] = {
      {AgendaView::Day, "Agenda du vendredi 18 déc. 2026"},
      {AgendaView::Week, "Agenda du 18 déc. 2026 au 24 déc. 2026 (Semaine 51)"},
      {AgendaView::Month, "Agenda du 18 déc. 2026 au 16 janv. 2027"},
  };
  for (const auto& c : cases) {
    l.View = c.view;
    EXPECT_EQ(AgendaPrintTitle(l), QString::fromUtf8(c.title));
  }
}

TEST(AgendaPrint, ANameIsWrittenWholeWhereTheCellHasRoomForIt) {
  platform::testing::qtApp();
  QFont page(QStringLiteral("DejaVu Sans"));
  page.setPointSize(9);
  const QFontMetrics metrics(page);
  // The width that cut "GARCIA Zoé" to "GARCIA Zo" on the week's print.
  const int narrow = metrics.horizontalAdvance(QStringLiteral("GARCIA Zo"));
  const int line = metrics.height();
  const struct {
    const char* text;
    int width, height;
    bool whole;
    int lines;
  } cases[] = {
      {"GARCIA Zoé", narrow, 2 * line + 2, true, 2},                // two lines in a cell of two
      {"GARCIA Zoé", narrow, line, true, 1},                        // one line: a smaller size
      {"GARCIA Zoé", 4 * narrow, line, true, 1},                    // room enough as it is
      {"DELACROIX-MARTINEZ-LEFEBVRE", narrow, 2 * line, false, 1},  // no room: cut
  };
  for (const auto& c : cases) {
    const AgendaCellText fit = FitAgendaCellText(QString::fromUtf8(c.text), c.width, c.height);
    EXPECT_EQ(fit.Whole, c.whole) << c.text << " " << c.height;
    EXPECT_EQ(fit.Lines.size(), c.lines) << c.text << " " << c.height;
    // A cut text no longer equals its source, so the checks below apply only to whole ones.
    if (!c.whole) continue;
    EXPECT_EQ(fit.Lines.join(QLatin1Char(' ')), QString::fromUtf8(c.text));
    QFont used = page;
    used.setPointSize(fit.Points);
    // Measured again at the size chosen, because a smaller font changes both the width and the
    // line height that must fit.
    const QFontMetrics usedMetrics(used);
    for (const QString& l : fit.Lines)
      EXPECT_LE(usedMetrics.horizontalAdvance(l), c.width) << c.text;
    EXPECT_LE(static_cast<int>(fit.Lines.size()) * usedMetrics.height(), c.height) << c.text;
  }
}

}  // namespace
}  // namespace vard99
