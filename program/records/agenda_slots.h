// The appointment dialog's and the free-slot search's rules without widgets: whether a
// length fits into the grid's slots below a cell, the next free slots of a practitioner,
// and the free-slot line with the day and time it holds.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace vard99 {

class AgendaLayout;

// The cell (col, row) the dialog was opened on and the lengths it compares.
struct SlotRequest {
  int Col = -1;
  int Row = -1;
  int ShortLength = 30;
  int Duree = 30;
  // Editing: the stored length rounded down to whole short slots.
  bool Editing = false;
  int WholeLength = 0;
};

// The rows the length needs below the cell beyond those it holds already: [first, first +
// count). count is 0 or less when nothing needs looking at.
std::pair<int, int> SlotRowsToExamine(const SlotRequest& request);
// The length fits: every row to examine is empty or a partial slot ("%"). False with a
// short length of 0, and for rows past the end of the day.
bool SlotIsFree(const AgendaLayout& layout, const SlotRequest& request);

// One appointment of a day: its start minute (480 when its time is unreadable) and length.
struct BookedSlot {
  int Start = 480;
  int Duree = 0;
};

struct FreeSlotSearch {
  QDate From;
  // No slot starting before this moment is proposed; none when invalid.
  QDateTime Now;
  int Length = 30;
  int ShortLength = 30;
  // Weekday 1 (Monday) to 6: a working day. Sunday is never proposed.
  std::array<bool, 7> WorkingDays{false, true, true, true, true, true, false};
  // The working hours of a weekday 1 to 7, in minutes.
  std::function<std::pair<int, int>(int weekday)> DayRange;
  // A day's appointments of the practitioner, by start time.
  std::function<std::vector<BookedSlot>(const QDate&)> Booked;
};

inline constexpr int kFreeSlotRows = 10;
inline constexpr int kFreeSlotDays = 20;

struct FreeSlot {
  QDate Day;
  int Minutes = 0;
};

// The first ten free slots within 20 days from `From`, earliest first.
std::vector<FreeSlot> FindFreeSlots(const FreeSlotSearch& search);

// "dd/MM/yyyy - HH:MM".
QString FreeSlotLine(const FreeSlot& slot);
// The day (characters 1 to 10) and time (14 to 18) of a free-slot line; false for a line
// that holds none (an empty row of the list).
bool ReadFreeSlotLine(const QString& line, QDate& day, QTime& time);

}  // namespace vard99
