// The videos and documents of an exchange file, copied into the installation's folders.
#include <QString>

#include "exchange/exchange_file_tables.h"
#include "exchange/exchange_import.h"
#include "exchange/import_staging.h"
#include "platform/ini.h"

namespace vard99 {

namespace fs = std::filesystem;

// Gives 1 when copied, -1 with no name or no settings file, -2 when the name is not bare or the
// file is not among the unpacked ones, -3 when the copy fails. `name` becomes the new name on
// success and is emptied on failure, so the caller's row never names a video that was not copied.
int CopyMediaFile(const fs::path& unpacked, const ExchangeImportSettings& settings,
                  std::string& name, ImportStaging& staging) {
  if (name.empty()) return -1;
  std::error_code ec;
  if (!fs::exists(settings.settingsFile, ec)) {
    name.clear();
    return -1;
  }
  fs::create_directories(settings.folders.movies, ec);
  platform::IniFile ini(settings.settingsFile);
  const int index = ini.readInteger("Video", "LastIndex", 1);
  if (!platform::archive::isBareName(name) || !fs::is_regular_file(unpacked / name, ec)) {
    name.clear();
    return -2;
  }
  const std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : name;
  // LastIndex holds the next number to use: at 7, "clip.avi" is stored as "media7.avi".
  const std::string target = "media" + std::to_string(index) + ext;
  if (!staging.copy(unpacked / name, settings.folders.movies / target, StagedKind::Media)) {
    name.clear();
    return -3;
  }
  name = target;
  // Advanced only after the copy succeeded, so a failed one uses up no number.
  ini.writeInteger("Video", "LastIndex", index + 1);
  return 1;
}

// Same result codes as CopyMediaFile, but `name` is not emptied on failure.
int CopyDocument(const fs::path& unpacked, const ExchangeImportSettings& settings, int type,
                 std::string& name, ImportStaging& staging) {
  if (name.empty()) return -1;
  const fs::path folder =
      type == kLetterDocument ? settings.folders.mails : settings.folders.attached;
  std::error_code ec;
  if (!platform::archive::isBareName(name) || !fs::is_regular_file(unpacked / name, ec))
    return -2;
  fs::create_directories(folder, ec);
  // The unpacked file keeps its own name, while `name` may change below.
  const std::string source = name;
  // With "lettre.rtf" taken, "lettre_1.rtf" is tried, then "lettre_2.rtf". The extension is
  // lowercased only when the file is renamed.
  if (staging.taken(folder / name)) {
    const fs::path p(name);
    const std::string base = p.stem().string();
    const std::string ext = QString::fromStdString(p.extension().string()).toLower().toStdString();
    // No limit on the number: a patient's every examination may carry "lettre.rtf".
    for (long n = 1;; ++n) {
      const std::string candidate = base + "_" + std::to_string(n) + ext;
      if (!staging.taken(folder / candidate)) {
        name = candidate;
        break;
      }
    }
  }
  return staging.copy(unpacked / source, folder / name, StagedKind::Document) ? 1 : -3;
}

}  // namespace vard99
