// pxlib's header declares no C linkage; every use goes through this wrapper.
#pragma once

extern "C" {
#include <paradox.h>
}

#include <string>

namespace platform::paradox {

// Boots pxlib once per process.
void bootPxlib();

// A pxlib document whose messages go to our log (category "vard.paradox", level info,
// QT_LOGGING_RULES="vard.paradox.info=true") instead of the error output; the last one
// is kept, to tell the user why a file was refused.
struct PxDoc {
  PxDoc();
  ~PxDoc();
  PxDoc(const PxDoc&) = delete;
  PxDoc& operator=(const PxDoc&) = delete;

  pxdoc_t* doc = nullptr;
  bool open = false;
  std::string lastMessage;
};

}  // namespace platform::paradox
