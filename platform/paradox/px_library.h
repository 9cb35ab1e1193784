// pxlib's header declares no C linkage; every use goes through this wrapper.
#pragma once

extern "C" {
#include <paradox.h>
}

namespace platform::paradox {

// Boots pxlib once per process.
void bootPxlib();

}  // namespace platform::paradox
