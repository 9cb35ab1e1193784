// What the start builds above the ground: the report module, the norm look-up that the
// posture reports read, the login and the table of the long-lived windows.
#pragma once

#include "shell/vard_application.h"

namespace vard99 {

StartParts ProgramParts();

}  // namespace vard99
