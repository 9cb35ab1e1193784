// The check that keeps a practitioner's time from being booked twice: made in the
// transaction that stores the appointment, against the rows as stored at that moment,
// so that it holds between workstations on one database.
#pragma once

#include <QDate>
#include <cstdint>

#include "platform/db/status.h"

namespace platform::db {
class Database;
}

namespace vard99 {

// An appointment as it is about to be stored.
struct Booking {
  int32_t UserKey = 0;
  QDate Day;
  int Start = 0;  // minutes since midnight
  int Duree = 0;
  int32_t OwnKey = -1;  // the row being changed, -1 for a new one
};

// [start, start + duree) and [otherStart, otherStart + otherDuree) share a minute.
bool BookingsOverlap(int start, int duree, int otherStart, int otherDuree);

// Inside the open storing transaction: serialises the bookings of the practitioner until
// it ends (SQLite's write transaction already does) and sets `free` to whether no other
// appointment of that practitioner on that day overlaps the booking.
platform::db::Status CheckBookingFree(platform::db::Database& db, const Booking& booking,
                                      bool* free);

}  // namespace vard99
