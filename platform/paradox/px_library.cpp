#include "platform/paradox/px_library.h"

#include <QLoggingCategory>
#include <mutex>

namespace platform::paradox {
namespace {

Q_LOGGING_CATEGORY(paradoxLog, "vard.paradox", QtWarningMsg)

void toLog(pxdoc_t*, int type, const char* message, void* data) {
  if (!message) return;
  static_cast<PxDoc*>(data)->lastMessage = message;
  // The caller reports the failure with the message kept; the log has them all.
  qCInfo(paradoxLog, "pxlib (%d): %s", type, message);
}

}  // namespace

void bootPxlib() {
  static std::once_flag once;
  std::call_once(once, [] { PX_boot(); });
}

PxDoc::PxDoc() {
  bootPxlib();
  doc = PX_new3(toLog, nullptr, nullptr, nullptr, this);
}

PxDoc::~PxDoc() {
  if (!doc) return;
  if (open) PX_close(doc);
  PX_delete(doc);
}

}  // namespace platform::paradox
