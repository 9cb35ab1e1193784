/*
 * Finds, loads and deletes the bitmap through which pictures reach a report, whatever the case of
 * its name.
 */
#include "reports/hand_over.h"

#include <system_error>

#include "platform/files.h"

namespace vard99 {

QImage LoadHandOverPicture(const std::filesystem::path& folder) {
  const auto file = platform::findFileNoCase(folder, kHandOverFile);
  return file ? QImage(QString::fromStdString(file->string())) : QImage();
}

void RemoveHandOverFile(const std::filesystem::path& folder) {
  std::error_code ignored;
  // Repeats for names differing only in case, and stops at a failed removal, which would otherwise
  // loop forever.
  while (const auto file = platform::findFileNoCase(folder, kHandOverFile))
    if (!std::filesystem::remove(*file, ignored)) break;
}

}  // namespace vard99
