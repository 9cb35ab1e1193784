/*
 * Adds up the file sizes of one folder and turns a byte count into a short text.
 */
#include "settings/storage_size.h"

#include <system_error>

#include "platform/text.h"

namespace vard99 {

uint64_t FilesSize(const std::filesystem::path& folder) {
  std::error_code ec;
  uint64_t total = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    // A file that cannot be read has its own error code, so it is skipped without ending the walk.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const auto size = it->file_size(fileEc);
    if (!fileEc) total += size;
  }
  return total;
}

std::string SizeText(uint64_t bytes) {
  const double kilobytes = static_cast<double>(bytes) / 1024.0;
  // The units step by 1000 over kilobytes of 1024 bytes: 3145728 bytes are 3072 kilobytes, shown
  // as 3.1 Mo.
  if (kilobytes >= 1000000.0) return platform::formatNumber("%5.1f Go", kilobytes / 1000000.0);
  if (kilobytes >= 1000.0) return platform::formatNumber("%5.1f Mo", kilobytes / 1000.0);
  return "< 1 mo";
}

}  // namespace vard99
