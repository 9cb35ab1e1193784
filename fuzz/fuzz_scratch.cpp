/*
 * Gives each fuzz input an empty place on disk. The process id in the folder's name keeps parallel
 * fuzz processes apart. Every scratchFolder call deletes what the folder holds, so it must come
 * before the writeInput calls of an input.
 */
#include "fuzz/fuzz_scratch.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace vard_fuzz {

namespace fs = std::filesystem;

fs::path scratchFolder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / ("vard-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(f);
    return f;
  }();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  return folder;
}

void writeInput(const fs::path& file, std::span<const uint8_t> bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vard_fuzz
