// A record two workstations edited at once: the later save is refused rather than written
// over the other's, and its user chooses what follows.
#pragma once

#include <string>

#include "platform/db/status.h"

namespace vard99 {

struct Configuration;

// The save was refused because another workstation stored the record since it was read.
inline bool ChangedElsewhere(const platform::db::Status& status) {
  return status.code() == platform::db::ErrorCode::ChangedElsewhere;
}

// Tells the user that `record` ("Ce patient", "Cet examen") was changed on another
// workstation and that nothing was saved; true when they choose to reload the stored
// record and edit it again, false to cancel the edit.
bool AskReloadChangedRecord(const Configuration& config, const std::string& record);

inline constexpr const char* kThisPatient = "Ce patient";
inline constexpr const char* kThisExam = "Cet examen";

}  // namespace vard99
