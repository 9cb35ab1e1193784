/*
 * Builds the library's one mutex on first use, thread-safely.
 */
#include "settings/library_lock.h"

namespace vardbox {

std::recursive_mutex& LibraryMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace vardbox
