// The compressed Data rows found damaged during this session: a row whose blob failed
// to inflate is refused at once at every later load or export, without being read or
// inflated again, and is named once in the library's log. Shared by every acquisition
// object and thread of the process.
#pragma once

#include <cstdint>

namespace vardbox {

struct TStoredHeader;

// Whether row `key`, stored with this header, failed to inflate earlier in the session.
// A row rewritten since (other counts or another blob length) is not this mark's.
bool IsMarkedDamaged(int32_t key, const TStoredHeader& header);

// Marks row `key` as damaged; the first mark of a key writes its line in the log.
void MarkDamaged(int32_t key, const TStoredHeader& header);

// Forgets every mark (a new session of the library).
void ForgetDamagedRows();

}  // namespace vardbox
