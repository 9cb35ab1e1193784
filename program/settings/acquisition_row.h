// What every new measurement row takes from its acquisition and from who is logged in.
#pragma once

#include <cstdint>

#include "platform/db/table.h"

namespace vard99 {

// The key of the user logged in, which the settings window keeps; 0 before it exists.
int64_t LoggedUserKey();

// Writes into the measurement row being edited the time, the user and the acquisition's
// library key with its image count, duration and frequency.
platform::db::Status SetAcquisitionFields(platform::db::Table& mes, int32_t key);

}  // namespace vard99
