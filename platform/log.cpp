#include "platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QLocale>
#include <cerrno>

namespace platform {
namespace {

constexpr mode_t kNewLogMode = 0644;  // before the umask

// One write() per line: with O_APPEND, lines of several writers never interleave.
bool appendLine(int fd, const std::string& text) {
  if (fd < 0) return false;
  const std::string line = text + "\n";
  const char* p = line.data();
  size_t left = line.size();
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ok = (::close(fd) == 0) && ok;
  return ok;
}

// The system's long time format carries the time zone here; the logs' lines had none.
QString withoutTimeZone(const QString& format) {
  QString out;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u't') {
      while (out.endsWith(u' ')) out.chop(1);
      continue;
    }
    out += c;
  }
  return out.trimmed();
}

}  // namespace

bool appendIfExists(const std::filesystem::path& file, const std::string& text) {
  // No O_CREAT: a missing file means the log is off.
  return appendLine(::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC), text);
}

std::string stampedLineAt(std::chrono::system_clock::time_point when, const std::string& text) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
  const QLocale locale = QLocale::system();
  const QString date = locale.toString(local.date(), QLocale::ShortFormat);
  const QString time =
      locale.toString(local.time(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
  return (date + QLatin1Char(' ') + time + QLatin1String(" : ")).toStdString() + text;
}

std::string stampedLine(const std::string& text) {
  return stampedLineAt(std::chrono::system_clock::now(), text);
}

bool appendStamped(const std::filesystem::path& file, const std::string& text) {
  return appendLine(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewLogMode),
                    stampedLine(text));
}

}  // namespace platform
