#include "platform/paradox/px_library.h"

#include <mutex>

namespace platform::paradox {

void bootPxlib() {
  static std::once_flag once;
  std::call_once(once, [] { PX_boot(); });
}

}  // namespace platform::paradox
