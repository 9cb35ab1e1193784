/*
 * Decides whether an appointment length fits the grid below a cell, and searches day by day for
 * gaps between booked appointments. The search gets its working hours and bookings through
 * callbacks, so it touches neither the database nor a widget. A slot found is turned into a list
 * line by one function and read back from it by another, and both depend on the same fixed
 * character positions.
 */
#include "records/agenda_slots.h"

#include <algorithm>

#include "records/agenda_layout.h"

namespace vard99 {

namespace {

constexpr int kSunday = 7;
constexpr int kDateLength = 10;
// Zero-based: ten characters of date and three of " - " come before the time.
constexpr int kTimeStart = 13;
constexpr int kTimeLength = 5;

}  // namespace

// A new visit already holds the clicked row: 90 minutes in slots of 30 examines 2 rows from Row +
// 1. When editing, the stored length is already held: going from 60 to 120 minutes examines 2 rows
// from Row + 2, and a visit that does not grow examines none.
std::pair<int, int> SlotRowsToExamine(const SlotRequest& request) {
  const int s = request.ShortLength;
  if (s <= 0) return {request.Row, 0};
  if (!request.Editing) return {request.Row + 1, request.Duree / s - 1};
  if (request.Duree > request.WholeLength)
    return {request.Row + request.WholeLength / s, (request.Duree - request.WholeLength) / s};
  return {request.Row, 0};
}

bool SlotIsFree(const AgendaLayout& layout, const SlotRequest& request) {
  if (request.ShortLength <= 0) return false;
  const auto [first, count] = SlotRowsToExamine(request);
  if (count <= 0) return true;
  // A length that runs past the day's last slot does not fit either.
  if (first + count > layout.RowCount()) return false;
  for (int row = first; row < first + count; ++row) {
    const QString& text = layout.Text(request.Col, row);
    if (!text.isEmpty() && !text.startsWith(QLatin1Char('%'))) return false;
  }
  return true;
}

std::vector<FreeSlot> FindFreeSlots(const FreeSlotSearch& search) {
  std::vector<FreeSlot> found;
  const int length = search.Length;
  const int s = search.ShortLength;
  QDate day = search.From;
  // Days that are skipped below count towards the limit too, so the search covers calendar days,
  // not working days.
  for (int examined = 0;
       examined < kFreeSlotDays && static_cast<int>(found.size()) < kFreeSlotRows && day.isValid();
       ++examined, day = day.addDays(1)) {
    const int weekday = day.dayOfWeek();
    // Sunday must be tested first: its weekday number 7 lies outside the seven-entry array.
    if (weekday == kSunday || !search.WorkingDays[weekday]) continue;
    if (search.Now.isValid() && day < search.Now.date()) continue;
    const auto [start, end] = search.DayRange(weekday);
    int t = start;
    // Today's slots start at the present moment at the earliest.
    const int earliest = search.Now.isValid() && day == search.Now.date()
                             ? search.Now.time().hour() * 60 + search.Now.time().minute()
                             : 0;
    auto full = [&found] { return static_cast<int>(found.size()) >= kFreeSlotRows; };
    // Proposes t unless it is past, and moves on.
    auto propose = [&] {
      // A slot that is already past is stepped over by a whole length, which keeps the rhythm of
      // the day's start: from 480 with length 30 and the present at 500, the first proposal is
      // 510.
      if (t >= earliest)
        found.push_back({day, t});
      else if (length <= 0)
        t = earliest;  // a visit of no length would not move on
      t += length;
    };
    // The bookings have to come in start order, as t only moves forward through the day.
    for (const BookedSlot& booked : search.Booked(day)) {
      if (full()) break;
      while (!full() && t + length <= booked.Start) propose();
      // An appointment inside a longer one must not move the search back.
      t = std::max(t, booked.Start + booked.Duree);
      // Rounds up to the next short slot counted from midnight: an appointment ending at 560 with
      // slots of 30 resumes at 570.
      if (s > 0 && t % s > 0) t = (t / s + 1) * s;
    }
    while (!full() && t + length <= end) propose();
  }
  return found;
}

QString FreeSlotLine(const FreeSlot& slot) {
  return QStringLiteral("%1 - %2:%3")
      .arg(slot.Day.toString(QStringLiteral("dd/MM/yyyy")))
      .arg(slot.Minutes / 60, 2, 10, QLatin1Char('0'))
      .arg(slot.Minutes % 60, 2, 10, QLatin1Char('0'));
}

bool ReadFreeSlotLine(const QString& line, QDate& day, QTime& time) {
  if (line.size() < kTimeStart + kTimeLength) return false;
  const QDate d = QDate::fromString(line.left(kDateLength), QStringLiteral("dd/MM/yyyy"));
  const QTime t = QTime::fromString(line.mid(kTimeStart, kTimeLength) + QStringLiteral(":00"),
                                    QStringLiteral("HH:mm:ss"));
  // Both parts are checked before either output is written, so a refused line leaves the caller's
  // day and time unchanged.
  if (!d.isValid() || !t.isValid()) return false;
  day = d;
  time = t;
  return true;
}

}  // namespace vard99
