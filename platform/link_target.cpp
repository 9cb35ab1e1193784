#include "platform/link_target.h"

#include <system_error>

namespace fs = std::filesystem;

namespace platform {

fs::path linkTarget(const fs::path& file) {
  fs::path at = file;
  std::error_code ec;
  // The kernel's own bound on links followed in one lookup.
  for (int hops = 0; hops < 40; ++hops) {
    if (!fs::is_symlink(at, ec)) return at;
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) return file;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return file;
}

}  // namespace platform
