#include "maintenance/copie_medias.h"

#include "maintenance/settings_files.h"
#include "platform/ini.h"

namespace fs = std::filesystem;

namespace harvel {
namespace {

constexpr int kCopied = 1;
constexpr int kNoSettings = -1;
constexpr int kSourceMissing = -2;
constexpr int kCopyFailed = -3;

// The extension is the name's last four characters (".avi").
std::string extensionOf(const std::string& name) {
  return name.size() > 4 ? name.substr(name.size() - 4) : name;
}

int copyOne(const fs::path& source, const fs::path& destination, std::string& name, int& index) {
  if (!isPlainFileName(name)) {
    name.clear();
    return kCopyFailed;
  }
  std::error_code ec;
  const fs::path from = source / name;
  if (!fs::exists(from, ec)) {
    name.clear();
    return kSourceMissing;
  }
  const std::string extension = extensionOf(name);
  // A name already taken in the movie folder is passed over, not fatal: the next
  // import would otherwise hit the same one.
  std::string target = "media" + std::to_string(index) + extension;
  while (fs::exists(fs::symlink_status(destination / target, ec))) {
    ++index;
    target = "media" + std::to_string(index) + extension;
  }
  if (!fs::is_regular_file(from, ec) ||
      !fs::copy_file(from, destination / target, fs::copy_options::none, ec)) {
    name.clear();
    return kCopyFailed;
  }
  name = target;
  ++index;
  return kCopied;
}

}  // namespace

bool isPlainFileName(const std::string& name) {
  if (name == "." || name == "..") return false;
  for (const unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

int CopieMedias(const fs::path& programFolder, const fs::path& source, const fs::path& destination,
                std::string& left, std::string& right) {
  if (left.empty() && right.empty()) return kCopied;
  const auto settings = firstExisting(programFolder, {kKostraIni, kVardIni, kOstrelIni});
  if (!settings) return kNoSettings;
  platform::IniFile ini(*settings);
  int index = ini.readInteger("Video", "LastIndex", 1);
  int result = kCopied;
  for (std::string* name : {&left, &right}) {
    if (name->empty()) continue;
    const int code = copyOne(source, destination, *name, index);
    if (code != kCopied) result = code;
  }
  ini.writeInteger("Video", "LastIndex", index);
  return result;
}

}  // namespace harvel
