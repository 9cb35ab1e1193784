// The appointment book's grid without widgets: rows, titles, closed and partial slots,
// the placement of appointments, and the rules of the cursor and of a drop.
#include "records/agenda_layout.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/tests/qt_test_app.h"
#include "records/agenda_objets.h"

namespace vard99 {
namespace {

// Exercises AgendaLayout as plain data: settings and appointments go in; cell texts, hints,
// objects and drop answers come out. The fixture's Build sets the view, lays out the grid and then
// loads the appointments, and may be called again within a test to replace what was there. Row
// finds a row by its time label, so expectations need not count header rows. Column 0 holds the
// times and the days follow from column 1, with one column per practitioner in the week view.
const QDate kMonday(2026, 12, 14);

// Times are minutes since midnight, so the defaults run from 08:00 to 18:00 in 30-minute slots.
// Day indexes run from 1 for Monday to 7 for Sunday. The ranges end at 17:00 but close nothing
// until RangesActive is set.
AgendaSettings Settings(int start = 480, int end = 1080, int shortLength = 30) {
  AgendaSettings s;
  s.DayStart = start;
  s.DayEnd = end;
  s.ShortLength = shortLength;
  for (int d = 1; d <= 7; ++d) {
    s.RangeStart[d] = 480;
    s.RangeEnd[d] = 1020;
  }
  return s;
}

// The key is worked into the first name, so key 2 reads DUPONT Jean2 and a cell's text tells which
// appointment it shows.
AgendaRdv Rdv(int key, int user, QDate day, QTime time, int duree, int objet = 0) {
  AgendaRdv r;
  r.Key = key;
  r.UserKey = user;
  r.Date = day;
  r.Time = time;
  r.Duree = duree;
  r.Objet = objet;
  r.PatientFound = true;
  r.Nom = QStringLiteral("DUPONT");
  r.Prenom = QStringLiteral("Jean%1").arg(key);
  r.Phone = QStringLiteral("0102030405");
  return r;
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    // The objet names and colours are shared between tests, and the expected texts rest on the
    // designed ones.
    ObjetTables() = DesignObjets();
    layout_.CurrentDate = kMonday;
    // Wednesday the 16th, so the mark for today is expected in column 3 and not on the first day.
    layout_.Today = kMonday.addDays(2);
    // 7 is the key that the appointments name as their user; Two() adds key 9.
    layout_.Users = {{QStringLiteral("MARTIN"), 7, 3}};
  }
  void Two() { layout_.Users.push_back({QStringLiteral("PETIT"), 9, 2}); }
  void Build(AgendaView view, const AgendaSettings& s, std::vector<AgendaRdv> rows = {}) {
    layout_.View = view;
    // A failed assertion leaves this helper alone: Load is skipped, but the calling test carries
    // on.
    ASSERT_TRUE(layout_.Build(false, s));
    layout_.Load(s, std::move(rows));
  }
  // Starts below the header rows so that a title cannot match. An unknown time records a failure
  // and gives -1.
  int Row(const char* time) const {
    for (int r = layout_.HeaderRows(); r < layout_.RowCount(); ++r)
      if (layout_.Text(0, r) == QLatin1String(time)) return r;
    ADD_FAILURE() << time;
    return -1;
  }
  // Builds the text of a painted cell: '&' for a slot filled to its end or '%' for one filled in
  // part, followed by the colour as a decimal number.
  QString Mark(char kind, int objet) const {
    return QLatin1Char(kind) + QString::number(ObjetColour(objet));
  }

  AgendaLayout layout_;
};

TEST_F(Layout, TheTimeRowsRunFromTheStartToTheSlotThatStartsAtTheEnd) {
  Build(AgendaView::Week, Settings(480, 1080, 30));
  // 1080 - 480 = 600 minutes make 20 slots of 30, and the slot that starts at the end itself is
  // the 21st.
  EXPECT_EQ(layout_.RowCount() - layout_.HeaderRows(), 21);
  EXPECT_EQ(layout_.Text(0, 1), "08:00");
  EXPECT_EQ(layout_.Text(0, layout_.RowCount() - 1), "18:00");
  // Row 0 is the title, so row 3 is two slots after 08:00: 480 + 2 * 30 = 540. Back from minutes
  // the slot is rounded down, so 545 is in row 3 as well.
  EXPECT_EQ(layout_.RowToMinutes(3), 540);
  EXPECT_EQ(layout_.MinutesToRow(545), 3);
  EXPECT_LT(layout_.MinutesToRow(470), layout_.HeaderRows()) << "before the day: no row";
}

TEST_F(Layout, NoPractitionerBuildsNothingAndAnUnreadableDayGivesTenRowsFromEight) {
  layout_.Users.clear();
  // Called directly because the fixture's Build asserts success.
  EXPECT_FALSE(layout_.Build(false, Settings()));
  layout_.Users = {{QStringLiteral("MARTIN"), 7, 3}};
  Build(AgendaView::Day, Settings(1080, 480, 30));
  // This count includes the title row, unlike the 21 time rows expected in the test before.
  EXPECT_EQ(layout_.RowCount(), 10);
  EXPECT_EQ(layout_.Text(0, 1), "08:00");
}

TEST_F(Layout, ADayEndingBeforeItStartsShowsTheFallbackDayInItsRowsAndAppointments) {
  // Rows labelled from 08:00 while the appointments and clicks counted from 18:00.
  for (const auto& [start, end] : {std::pair{1080, 480}, std::pair{600, 600}}) {
    Build(AgendaView::Day, Settings(start, end, 30),
          {Rdv(1, 7, kMonday, QTime(9, 0), 60), Rdv(2, 7, kMonday, QTime(8, 0), 30)});
    const int nine = Row("09:00");
    // The labels and both conversions must start from the same fallback of 480. If one of them
    // still used the configured start, 09:00 would be drawn in one row and clicked in another.
    EXPECT_EQ(layout_.RowToMinutes(Row("08:00")), 480) << start;
    EXPECT_EQ(layout_.RowToMinutes(nine), 540) << start;
    EXPECT_EQ(layout_.MinutesToRow(540), nine) << start;
    ASSERT_NE(layout_.Object(1, nine), nullptr) << start;
    EXPECT_EQ(layout_.Object(1, nine)->RdvKey, 1);
    ASSERT_NE(layout_.Object(1, Row("08:00")), nullptr) << start;
    EXPECT_EQ(layout_.Object(1, Row("08:00"))->RdvKey, 2);
  }
}

TEST_F(Layout, LengthsAgainstTheShortSlot) {
  struct Case {
    int duree;
    std::vector<std::pair<const char*, QString>> cells;  // below the start cell
    int spanned;
  };
  // With 30-minute slots, 45 fills one and leaves 15 minutes, marked '%' in the next row; 100
  // fills three and leaves 10. A length of 15 still takes its whole start cell and marks the row
  // below, while 30 and 90 leave nothing over.
  const std::vector<Case> cases = {
      {45, {{"09:30", Mark('%', 0)}, {"10:00", ""}}, 1},
      {15, {{"09:30", Mark('%', 0)}, {"10:00", ""}}, 1},
      {30, {{"09:30", ""}}, 1},
      {90, {{"09:30", Mark('&', 0)}, {"10:00", Mark('&', 0)}, {"10:30", ""}}, 3},
      {100, {{"09:30", Mark('&', 0)}, {"10:00", Mark('&', 0)}, {"10:30", Mark('%', 0)}}, 3},
  };
  for (const Case& c : cases) {
    Build(AgendaView::Week, Settings(), {Rdv(1, 7, kMonday, QTime(9, 0), c.duree)});
    const TCellObject* start = layout_.Object(1, Row("09:00"));
    ASSERT_NE(start, nullptr) << c.duree;
    EXPECT_EQ(start->Slots, c.spanned) << c.duree;
    EXPECT_EQ(layout_.Text(1, Row("09:00")), "DUPONT Jean1") << c.duree;
    for (const auto& [time, text] : c.cells)
      EXPECT_EQ(layout_.Text(1, Row(time)), text) << c.duree << " " << time;
  }
}

TEST_F(Layout, ANewAppointmentInAPartialSlotShowsTheEarlierColour) {
  // The later appointment is listed first, so the result may not rest on the order of loading.
  // 09:00 plus 45 minutes ends at 09:45, inside the slot where key 2 starts.
  Build(AgendaView::Day, Settings(),
        {Rdv(2, 7, kMonday, QTime(9, 30), 30, 1), Rdv(1, 7, kMonday, QTime(9, 0), 45, 2)});
  const TCellObject* later = layout_.Object(1, Row("09:30"));
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->SharedMark, 2);
  EXPECT_EQ(later->PrevColour, ObjetColour(2));
  EXPECT_EQ(layout_.Object(1, Row("09:00"))->SharedMark, 0);
}

TEST_F(Layout, CustomRangesCloseTheSlotsOutsideEachDay) {
  AgendaSettings s = Settings(480, 1080);
  s.RangesActive = true;
  s.RangeStart[1] = 480;
  s.RangeEnd[1] = 1080;
  s.RangeStart[2] = 540;
  s.RangeEnd[2] = 720;
  Build(AgendaView::Week, s);
  // A closed slot is painted like a full one, with '&' and a colour number of its own.
  const QString closed = QStringLiteral("&16053492");
  const int tuesday = 2;
  for (const char* time : {"08:00", "08:30", "12:30", "18:00"})
    EXPECT_EQ(layout_.Text(tuesday, Row(time)), closed) << time;
  // The slot that starts at the range's end stays open: Tuesday ends at 720, so 12:00 is free and
  // 12:30 is the first closed row.
  for (const char* time : {"09:00", "11:30", "12:00"})
    EXPECT_EQ(layout_.Text(tuesday, Row(time)), "") << time;
  EXPECT_EQ(layout_.Text(1, Row("08:00")), "") << "Monday runs the whole day";
}

TEST_F(Layout, ClosedDaysAndAnUnknownObjet) {
  AgendaSettings s = Settings();
  // The designed tables have no objet 7. The object is expected to carry 0 instead, and its hint
  // to end with the name of objet 0.
  Build(AgendaView::Week, s, {Rdv(1, 7, kMonday, QTime(9, 0), 30, 7)});
  const QString closed = QStringLiteral("&16053492");
  EXPECT_EQ(layout_.Text(7, Row("09:00")), closed) << "Sunday";
  EXPECT_EQ(layout_.Text(6, Row("09:00")), closed) << "Saturday off by default";
  s.WorkingDays[6] = true;
  Build(AgendaView::Week, s, {Rdv(1, 7, kMonday, QTime(9, 0), 30, 7)});
  EXPECT_EQ(layout_.Text(6, Row("09:00")), "");
  const TCellObject* object = layout_.Object(1, Row("09:00"));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Objet, 0);
  EXPECT_EQ(layout_.Hint(1, Row("09:00")), "DUPONT Jean1\n\r 0102030405\n\r Examen Clinique");
}

TEST_F(Layout, TheWeekOfOnePractitionerMarksTodayAndOfTwoSpansItsTitles) {
  Build(AgendaView::Week, Settings());
  EXPECT_EQ(layout_.HeaderRows(), 1);
  EXPECT_EQ(layout_.ColCount(), 8);
  EXPECT_TRUE(AgendaLayout::TitleIsToday(layout_.Text(3, 0)));
  EXPECT_EQ(AgendaLayout::TitleText(layout_.Text(3, 0)), "mer. 16 déc.");
  EXPECT_FALSE(AgendaLayout::TitleIsToday(layout_.Text(2, 0)));
  Two();
  Build(AgendaView::Week, Settings());
  EXPECT_EQ(layout_.HeaderRows(), 2);
  // One time column plus seven days of two practitioners gives 1 + 7 * 2 = 15, against 1 + 7 = 8
  // for one.
  EXPECT_EQ(layout_.ColCount(), 15);
  // The first title of a day carries its span before the underscore, and '#' fills the column it
  // covers.
  EXPECT_EQ(layout_.Text(1, 0), "2_lundi 14 déc.");
  EXPECT_EQ(layout_.Text(2, 0), "#");
  // Wednesday is the third day, so its pair starts at column 1 + 2 * 2 = 5.
  EXPECT_EQ(AgendaLayout::TitleSpan(layout_.Text(5, 0)), 2);
  EXPECT_EQ(layout_.Text(5, 1), "MARTIN");
  EXPECT_EQ(layout_.Text(6, 1), "PETIT");
  // Wednesday is still today, but a title that spans two practitioners carries no mark for it.
  for (int c = 1; c < layout_.ColCount(); ++c)
    EXPECT_FALSE(AgendaLayout::TitleIsToday(layout_.Text(c, 0)));
}

TEST_F(Layout, TheMonthPaintsBothPractitionersIntoOneColumnWithoutObjects) {
  Two();
  Build(AgendaView::Month, Settings(),
        {Rdv(1, 7, kMonday.addDays(1), QTime(9, 0), 60, 1),
         Rdv(2, 9, kMonday.addDays(1), QTime(11, 0), 30, 3)});
  EXPECT_EQ(layout_.HeaderRows(), 1);
  // The time column plus 30 days. They run from the current date, not from the first of the month,
  // so column 2 is the 15th.
  EXPECT_EQ(layout_.ColCount(), 31);
  EXPECT_EQ(layout_.Text(2, 0), "15");
  EXPECT_EQ(layout_.Text(2, Row("09:00")), Mark('&', 1));
  EXPECT_EQ(layout_.Text(2, Row("09:30")), Mark('&', 1));
  EXPECT_EQ(layout_.Text(2, Row("11:00")), Mark('&', 3));
  // Two practitioners share the column, so its cells have a colour but no object behind them, and
  // therefore no hint and no key.
  for (int r = 0; r < layout_.RowCount(); ++r) EXPECT_EQ(layout_.Object(2, r), nullptr);
  EXPECT_EQ(layout_.Hint(2, Row("09:00")), "");
  // -2 means the cell is taken but names no appointment, unlike -1 for a free cell.
  EXPECT_EQ(layout_.RdvAtCursor(2, Row("09:00")), -2);
  EXPECT_EQ(layout_.UserOfColumn(2), 0) << "new appointments go to the first";
}

TEST_F(Layout, TextsOfTheDayViewWithAndWithoutTheObjet) {
  AgendaSettings s = Settings();
  Build(AgendaView::Day, s,
        {Rdv(1, 7, kMonday, QTime(9, 0), 30, 1), Rdv(2, 7, kMonday, QTime(10, 0), 30, 4)});
  EXPECT_EQ(layout_.Text(1, Row("09:00")), "DUPONT Jean1 - Soin");
  // For objet 4 the patient's name is left out of both cell and hint, although the appointment
  // carries one.
  EXPECT_EQ(layout_.Text(1, Row("10:00")), " - Personnel");
  EXPECT_EQ(layout_.Hint(1, Row("10:00")), "Personnel");
  s.ShowObjet = true;
  Build(AgendaView::Day, s, {Rdv(1, 7, kMonday, QTime(9, 0), 30, 1)});
  EXPECT_EQ(layout_.Text(1, Row("09:00")), "Soin - DUPONT Jean1");
}

TEST_F(Layout, StartsOutsideTheDayAreNotShown) {
  // The last row covers 18:00 to 18:30, so a start at 18:30 is just past it. The one at 07:50 runs
  // on until 08:20 and is still not shown, because the start decides.
  Build(AgendaView::Day, Settings(),
        {Rdv(1, 7, kMonday, QTime(7, 50), 30), Rdv(2, 7, kMonday, QTime(18, 30), 30)});
  for (int r = 0; r < layout_.RowCount(); ++r) EXPECT_EQ(layout_.Object(1, r), nullptr) << r;
}

TEST_F(Layout, TheCursorAndTheDrop) {
  Build(AgendaView::Day, Settings(),
        {Rdv(1, 7, kMonday, QTime(9, 0), 60), Rdv(2, 7, kMonday, QTime(11, 0), 45)});
  const int nine = Row("09:00");
  // The key is found on the start cell alone; the second half hour of the same appointment answers
  // -2 and a free cell -1.
  EXPECT_EQ(layout_.RdvAtCursor(1, nine), 1);
  EXPECT_EQ(layout_.RdvAtCursor(1, nine + 1), -2);
  EXPECT_EQ(layout_.RdvAtCursor(1, Row("10:00")), -1);
  struct Case {
    const char* target;
    bool fits;
  };
  // The dragged appointment lasts 60 minutes and needs two cells: from 10:00 it takes 10:00 and
  // 10:30, both free.
  for (const Case& c : std::vector<Case>{{"09:30", false},  // its own tail
                                         {"10:00", true},
                                         {"10:30", false},  // would run into 11:00
                                         {"11:30", true},   // the partial slot counts as free
                                         {"11:00", false},
                                         {"18:00", true}})  // past the last row is free
    EXPECT_EQ(layout_.CanDrop(1, nine, 1, Row(c.target)), c.fits) << c.target;
  EXPECT_TRUE(layout_.CanDrop(1, Row("10:00"), 1, Row("11:30"))) << "no object: any free cell";
}

TEST_F(Layout, TwoStartsInOneSlotKeepTheFirstAndNameTheSecondInItsHint) {
  // With 60-minute slots both 09:00 and 09:30 belong to the 09:00 row. One cell holds one object,
  // so the other start shows up only in the hint.
  Build(AgendaView::Week, Settings(480, 1080, 60),
        {Rdv(1, 7, kMonday, QTime(9, 0), 30), Rdv(2, 7, kMonday, QTime(9, 30), 30)});
  const TCellObject* kept = layout_.Object(1, Row("09:00"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->RdvKey, 1);
  EXPECT_EQ(layout_.Hint(1, Row("09:00")),
            "DUPONT Jean1\n\r 0102030405\n\r Examen Clinique\n\r + DUPONT Jean2");
  // Once the first is elsewhere, the second has the slot.
  Build(AgendaView::Week, Settings(480, 1080, 60),
        {Rdv(1, 7, kMonday, QTime(11, 0), 30), Rdv(2, 7, kMonday, QTime(9, 30), 30)});
  EXPECT_EQ(layout_.Object(1, Row("09:00"))->RdvKey, 2);
}

TEST_F(Layout, AppointmentsGoToTheirPractitionersColumnAndDay) {
  Two();
  // Key 3 belongs to user 5, who is not shown, and key 4 falls in the following week, so two of
  // the four remain.
  Build(AgendaView::Week, Settings(),
        {Rdv(1, 9, kMonday.addDays(2), QTime(9, 0), 30),
         Rdv(2, 7, kMonday.addDays(2), QTime(9, 0), 30), Rdv(3, 5, kMonday, QTime(9, 0), 30),
         Rdv(4, 7, kMonday.addDays(9), QTime(9, 0), 30)});
  EXPECT_EQ(layout_.Object(5, Row("09:00"))->RdvKey, 2);
  EXPECT_EQ(layout_.Object(6, Row("09:00"))->RdvKey, 1);
  int objects = 0;
  for (int c = 1; c < layout_.ColCount(); ++c)
    for (int r = 0; r < layout_.RowCount(); ++r) objects += layout_.Object(c, r) != nullptr;
  EXPECT_EQ(objects, 2) << "another practitioner's and another week's are not shown";
  EXPECT_EQ(layout_.DayOfColumn(6), kMonday.addDays(2));
  // This is the index into Users, not the practitioner's key: column 6 belongs to the second
  // entry, whose key is 9.
  EXPECT_EQ(layout_.UserOfColumn(6), 1);
}

}  // namespace
}  // namespace vard99
