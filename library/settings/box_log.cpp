// The library log and the diagnostic sinks.
#include "settings/box_log.h"

#include <QDebug>

#include "settings/library_state.h"
#include "platform/files.h"
#include "platform/log.h"

namespace vardbox {

void WriteBoxLog(const std::string& text) {
  try {
    platform::appendIfExists(platform::resolveNoCase(HostFolder, kBoxLogFileName), text);
  } catch (...) {
    // A log line is never worth failing the caller.
  }
}

void DebugTrace(const std::string&) {}

void SystemDebugOutput(const std::string& text) {
  qDebug().noquote() << QString::fromStdString(text);
}

}  // namespace vardbox
