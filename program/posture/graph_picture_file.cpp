/*
 * Writes a picture under a temporary name beside the chosen file and renames it once the data is
 * complete. Scratch objects remove the temporary files on success and on failure alike. Every
 * failure tested here ends in the same message, which names the chosen file.
 */
#include "posture/graph_picture_file.h"

#include <QString>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/files.h"
#include "shell/screen_capture.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

// The scratch bitmap of the current folder a JPEG file is made from.
constexpr const char* kScratchBitmap = "_system.bmp";

[[noreturn]] void CannotWrite(const fs::path& chosen) {
  throw std::runtime_error("Le fichier " + chosen.string() + " n'a pas pu être écrit.");
}

// Removes the file on every way out unless told it is kept.
struct Scratch {
  fs::path file;
  ~Scratch() {
    std::error_code ignored;
    if (!file.empty()) fs::remove(file, ignored);
  }
};

}  // namespace

void SaveGraphPicture(const QImage& picture, const fs::path& chosen) {
  if (picture.isNull()) CannotWrite(chosen);
  const fs::path folder = chosen.has_parent_path() ? chosen.parent_path() : fs::current_path();
  Scratch partial{folder / ("." + chosen.filename().string() + ".partial")};
  const bool bitmap =
      QString::fromStdString(chosen.extension().string()).toLower() == QStringLiteral(".bmp");
  if (bitmap) {
    // The format is named because Qt cannot tell it from the ".partial" ending.
    if (!picture.save(QString::fromStdString(partial.file.string()), "BMP")) CannotWrite(chosen);
  } else {
    Scratch scratch{platform::resolveNoCase(fs::current_path(), kScratchBitmap)};
    if (!picture.save(QString::fromStdString(scratch.file.string()), "BMP")) CannotWrite(chosen);
    try {
      BmpToJpg(scratch.file, partial.file);
    } catch (const std::exception&) {
      // The converter's own error is replaced by the message meant for the user.
      CannotWrite(chosen);
    }
  }
  std::error_code ec;
  fs::rename(partial.file, chosen, ec);
  if (ec) CannotWrite(chosen);
  // After the rename nothing is left to remove, and an empty path tells the destructor so.
  partial.file.clear();
}

}  // namespace vard99
