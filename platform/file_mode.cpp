/*
 * Sets a file's permission bits to what a newly created one would get, taking the process's umask
 * out of 0666.
 */
#include "platform/file_mode.h"

#include <sys/stat.h>

#include <exception>
#include <fstream>
#include <string>

namespace platform {

namespace {

constexpr unsigned kNewFileMode = 0666;

// The umask, read where it can be without changing it (Linux 4.7 and later).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "Umask:") {
      std::string octal;
      status >> octal;
      try {
        return static_cast<mode_t>(std::stoul(octal, nullptr, 8));
      } catch (const std::exception&) {
        break;
      }
    }
    std::getline(status, key);
  }
  // Without a readable entry in /proc, the mask is learnt by setting one and putting the old one
  // back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

bool giveNewFileMode(const std::filesystem::path& file) {
  std::error_code ec;
  // A umask of 022 gives 0644 here.
  const auto mode = static_cast<std::filesystem::perms>(kNewFileMode & ~CurrentUmask());
  std::filesystem::permissions(file, mode, std::filesystem::perm_options::replace, ec);
  return !ec;
}

}  // namespace platform
