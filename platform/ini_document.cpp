#include "platform/ini_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/ini_bound.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace platform::ini {
namespace {

constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";
constexpr mode_t kNewFileMode = 0666;  // before the umask, as any new file
// Attempts at a free temporary name before the save gives up.
constexpr int kTempNameAttempts = 100;

// A carriage return kept in a line of a file with bare line feeds counts as a blank.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Reads up to one byte past `most`, so that a file past the bound shows as such.
bool readAll(int fd, std::string& out, size_t most) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buffer, static_cast<size_t>(n));
    if (out.size() > most) return true;
  }
}

bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The prefix of the temporary names of saves of `file`: ".NAME."; then pid, counter, ".tmp".
std::string temporaryPrefix(const fs::path& file) {
  return "." + file.filename().string() + ".";
}

// A name in the file's folder that no one else uses; opened exclusively.
int openTemporary(const fs::path& target, fs::path& temp) {
  static std::atomic<unsigned> counter{0};
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    temp = folder / (temporaryPrefix(target) + std::to_string(::getpid()) + "." +
                     std::to_string(counter++) + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

void removeStaleTemporaries(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string prefix = temporaryPrefix(file);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
    const std::string rest = name.substr(prefix.size());
    const pid_t pid = static_cast<pid_t>(std::atol(rest.c_str()));
    // A save still running, here or in another process, keeps its file.
    if (pid > 0 && (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)) continue;
    std::error_code ignored;
    fs::remove(entry.path(), ignored);
  }
}

std::string trimBlanks(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && isBlank(s[begin])) ++begin;
  while (end > begin && isBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

ParsedLine parseLine(const std::string& line) {
  ParsedLine parsed;
  const std::string text = trimBlanks(line);
  if (text.empty()) return parsed;
  if (text[0] == ';' || text[0] == '#') {
    parsed.kind = LineKind::Comment;
  } else if (text[0] == '[') {
    parsed.kind = LineKind::Section;
    const size_t close = text.find(']');  // a header without one runs to the line end
    parsed.name = trimBlanks(text.substr(1, close == std::string::npos ? close : close - 1));
  } else if (const size_t equals = text.find('='); equals != std::string::npos && equals > 0) {
    parsed.kind = LineKind::Key;
    parsed.name = trimBlanks(text.substr(0, equals));
    parsed.value = trimBlanks(text.substr(equals + 1));
  } else {
    parsed.kind = LineKind::Other;
  }
  return parsed;
}

LoadResult load(const fs::path& file, const IniFormat& format, Document& doc) {
  doc = Document{};
  doc.crlf = format.crlf;
  doc.windows1252 = format.encoding == IniEncoding::Windows1252;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? LoadResult::Missing : LoadResult::Failed;
  }
  // A regular file says its size: one past the bound is not read at all.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > kLargestIniFile) {
    ::close(fd);
    return LoadResult::TooLarge;
  }
  std::string bytes;
  const bool read = readAll(fd, bytes, kLargestIniFile);
  ::close(fd);
  if (!read) return LoadResult::Failed;
  if (bytes.size() > kLargestIniFile) return LoadResult::TooLarge;

  if (bytes.starts_with(kUtf8Bom)) {
    doc.bom = true;
    doc.windows1252 = false;
    bytes.erase(0, 3);
  }
  // Decided by the bytes alone, never by what this process read before: another
  // process reading the same bytes must find the same text.
  if (!doc.windows1252 && !isValidUtf8(bytes)) doc.windows1252 = doc.windows1252ByBytes = true;
  const std::string text = doc.windows1252 ? cp1252ToUtf8(bytes) : bytes;

  if (const size_t firstEnd = text.find('\n'); firstEnd != std::string::npos) {
    doc.crlf = firstEnd > 0 && text[firstEnd - 1] == '\r';
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Only the file's own line end is taken off: any other carriage return stays, so
    // that every line end is written back as it was read.
    if (doc.crlf && !line.empty() && line.back() == '\r') line.pop_back();
    doc.lines.push_back(std::move(line));
    start = end + 1;
  }
  return LoadResult::Loaded;
}

bool save(const fs::path& file, const Document& doc) {
  const char* lineEnd = doc.crlf ? "\r\n" : "\n";
  std::string text;
  for (const std::string& line : doc.lines) {
    text += line;
    text += lineEnd;
  }
  if (doc.windows1252) {
    std::string encoded = utf8ToCp1252(text);
    // Once a write has taken away every byte that told Windows-1252, the same bytes
    // would read as other letters in UTF-8: such a file is written in UTF-8 instead.
    const bool stillTells = !isValidUtf8(encoded) || encoded == text;
    if (!doc.windows1252ByBytes || stillTells) text = std::move(encoded);
  }
  if (doc.bom) text.insert(0, kUtf8Bom);

  // Replace the file a link points to, not the link.
  std::error_code ec;
  fs::path target = file;
  if (fs::is_symlink(file, ec)) {
    target = fs::canonical(file, ec);
    if (ec) return false;
  }
  struct stat existing {};
  const bool existed = ::stat(target.c_str(), &existing) == 0;

  fs::path temp;
  const int fd = openTemporary(target, temp);
  if (fd < 0) return false;
  bool ok = writeAll(fd, text);
  if (ok && existed) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
  ok = ok && ::fdatasync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself survives a power cut only once the folder is on disk.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::vector<SectionSpan> findSections(const Document& doc, const std::string& name) {
  std::vector<SectionSpan> spans;
  bool inside = false;
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    const ParsedLine parsed = parseLine(doc.lines[i]);
    if (parsed.kind != LineKind::Section) continue;
    if (inside) spans.back().end = i;
    inside = equalsNoCase(parsed.name, name);
    if (inside) spans.push_back({i, doc.lines.size()});
  }
  return spans;
}

}  // namespace platform::ini
