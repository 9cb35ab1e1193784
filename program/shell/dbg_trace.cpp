/*
 * Writes traces under the "vard.trace" category, unquoted, so that Qt's logging rules can filter
 * them.
 */
#include "shell/dbg_trace.h"

namespace vard99 {

Q_LOGGING_CATEGORY(lcVardTrace, "vard.trace")

void DbgTrace(const QString& text) {
  qCDebug(lcVardTrace).noquote() << text;
}

}  // namespace vard99
