#include "records/agenda_booking.h"

#include <QTime>
#include <algorithm>

#include "platform/db/database.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// The high half of the advisory lock key, so that the practitioners' keys do not meet
// another use of advisory locks on the same database.
constexpr int64_t kBookingLockClass = int64_t{0x52445600} << 32;  // "RDV"

}  // namespace

bool BookingsOverlap(int start, int duree, int otherStart, int otherDuree) {
  // An appointment of no length holds its start minute.
  const int end = start + std::max(duree, 1);
  const int otherEnd = otherStart + std::max(otherDuree, 1);
  return start < otherEnd && otherStart < end;
}

db::Status CheckBookingFree(db::Database& base, const Booking& booking, bool* free) {
  *free = false;
  if (base.transactionDepth() <= 0)
    return {db::ErrorCode::WrongState, "booking checked outside a transaction"};
  if (base.engine() == db::Engine::Postgres) {
    db::ResultSet locked;
    if (db::Status s = base.query("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))",
                                  {db::Value(kBookingLockClass + booking.UserKey)}, &locked);
        !s)
      return s;
  }
  db::ResultSet rs;
  if (db::Status s =
          base.query("SELECT \"Heure_rdv\", \"Duree\" FROM \"rdv\" WHERE \"Date_rdv\" = ? AND "
                     "\"Fk_use\" = ? AND \"Pk_rdv\" <> ?",
                     {db::Value(booking.Day), db::Value(int64_t{booking.UserKey}),
                      db::Value(int64_t{booking.OwnKey})},
                     &rs);
      !s)
    return s;
  for (const auto& row : rs.rows) {
    const QTime t = row[0].asTime();
    // A time that cannot be read counts as 08:00, as the grid places it.
    const int start = t.isValid() ? t.hour() * 60 + t.minute() : 480;
    if (BookingsOverlap(booking.Start, booking.Duree, start, row[1].asInt())) return {};
  }
  *free = true;
  return {};
}

}  // namespace vard99
