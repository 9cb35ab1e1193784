/*
 * Copies the left and right videos of a measurement into the movie folder under numbered names.
 * CopieMedias reads the next number from the settings file, passes it by reference through copyOne
 * for each name, and writes it back at the end. copyOne picks a free name and leaves the byte copy
 * to copyRegularFile. The name strings are both input and result: they end as the new name, or
 * empty when the copy failed.
 */
#include "maintenance/copie_medias.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "maintenance/run_files.h"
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
  // "walk.avi" gives ".avi"; a name of four characters or fewer is returned whole.
  return name.size() > 4 ? name.substr(name.size() - 4) : name;
}

int copyOne(const fs::path& source, const fs::path& destination, std::string& name, int& index,
            RunFiles* run, std::vector<fs::path>* links) {
  if (!isPlainFileName(name)) {
    name.clear();
    return kCopyFailed;
  }
  std::error_code ec;
  const fs::path from = source / name;
  // Looks at the entry without following it, so a link whose target is gone still counts as
  // present and is reported as a link below, not as a missing file.
  if (!fs::exists(fs::symlink_status(from, ec))) {
    name.clear();
    return kSourceMissing;
  }
  const std::string extension = extensionOf(name);
  // A name already taken in the movie folder is passed over, not fatal: the next
  // import would otherwise hit the same one.
  const auto taken = [&](const fs::path& target) {
    return run ? run->taken(target) : fs::exists(fs::symlink_status(target, ec));
  };
  std::string target = "media" + std::to_string(index) + extension;
  // With index 7 and media7.avi taken, the copy becomes media8.avi and the index ends at 9.
  while (taken(destination / target)) {
    ++index;
    target = "media" + std::to_string(index) + extension;
  }
  const fs::path to = run ? run->stage(destination / target) : destination / target;
  bool isLink = false;
  if (!copyRegularFile(from, to, &isLink)) {
    // Takes back the name staged above, since no file stands behind it.
    if (run) run->drop(destination / target);
    if (isLink && links) links->push_back(from);
    name.clear();
    return kCopyFailed;
  }
  name = target;
  ++index;
  return kCopied;
}

}  // namespace

// The checks are made on the open descriptor, not on the path, so the file examined is the very
// one that is read.
bool copyRegularFile(const fs::path& from, const fs::path& to, bool* isLink) {
  if (isLink) *isLink = false;
  // O_NOFOLLOW makes a link fail with ELOOP, which is how it is recognised. O_NONBLOCK keeps the
  // open from waiting for a writer when the name is a pipe.
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) {
    if (isLink && errno == ELOOP) *isLink = true;
    return false;
  }
  struct stat info {};
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(in);
    return false;
  }
  // O_EXCL refuses an existing target, so nothing is overwritten; this return also leaves that
  // file alone.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    // A write may take fewer bytes than asked, so it goes on from where the last one stopped.
    for (ssize_t done = 0; done < n && ok;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        ok = false;
      else
        done += w;
    }
    if (!ok) break;
  }
  // Closing can report a late write error, so it counts in the result; it stands first so that it
  // runs even when ok is already false.
  ok = ::close(out) == 0 && ok;
  ::close(in);
  // The target was created by this call, so removing the partial copy cannot hit an older file.
  if (!ok) {
    std::error_code ec;
    fs::remove(to, ec);
  }
  return ok;
}

// Bytes from 0x80 up pass, so accented UTF-8 names are accepted. An empty name passes too; callers
// test for that themselves.
bool isPlainFileName(const std::string& name) {
  if (name == "." || name == "..") return false;
  for (const unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

int CopieMedias(const fs::path& programFolder, const fs::path& source, const fs::path& destination,
                std::string& left, std::string& right, RunFiles* run,
                std::vector<fs::path>* links) {
  // Comes before the search for settings, so a measurement without videos succeeds even where no
  // settings file exists.
  if (left.empty() && right.empty()) return kCopied;
  const auto settings = firstExisting(programFolder, {kKostraIni, kVardIni, kOstrelIni});
  if (!settings) return kNoSettings;
  platform::IniFile ini(*settings);
  int index = ini.readInteger("Video", "LastIndex", 1);
  int result = kCopied;
  for (std::string* name : {&left, &right}) {
    if (name->empty()) continue;
    const int code = copyOne(source, destination, *name, index, run, links);
    // A failure on the left does not stop the right; if both fail, the code of the right is
    // returned.
    if (code != kCopied) result = code;
  }
  // Written after a failure too, so numbers already used or found taken are not tried again next
  // time.
  ini.writeInteger("Video", "LastIndex", index);
  return result;
}

}  // namespace harvel
