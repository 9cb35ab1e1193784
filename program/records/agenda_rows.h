// The appointments the grid shows: one statement for the days shown and the active
// practitioners, with each appointment's patient joined.
#pragma once

#include <QDate>
#include <cstdint>
#include <vector>

#include "platform/db/status.h"
#include "records/agenda_layout.h"

namespace platform::db {
class Database;
}

namespace vard99 {

// The rows of rdv from `first` to `last` (both included) of the practitioners `users`,
// in no order (the layout places them in its own).
platform::db::Status ReadAgendaRows(platform::db::Database& db, const QDate& first,
                                    const QDate& last, const std::vector<int32_t>& users,
                                    std::vector<AgendaRdv>& rows);

// Today's appointments of one practitioner, by start time.
platform::db::Status ReadDayRows(platform::db::Database& db, const QDate& day, int32_t user,
                                 std::vector<AgendaRdv>& rows);

}  // namespace vard99
