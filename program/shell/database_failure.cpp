/*
 * Logs a refused operation as "what : detail", with "?" when the status carries no message, and
 * shows only `what` in the error box, so the technical detail stays in the log.
 */
#include "shell/database_failure.h"

#include "platform/prompt.h"
#include "shell/app_log.h"
#include "shell/configuration.h"

namespace vard99 {

std::string LoggedFailure(const std::string& what, const platform::db::Status& status) {
  WriteAppLog(what + " : " + (status.message().empty() ? "?" : status.message()));
  return what;
}

void ShowDatabaseFailure(const Configuration& config, const std::string& what,
                         const platform::db::Status& status) {
  platform::showMessage(LoggedFailure(what, status), config.ApplicationTitle.toStdString(),
                        platform::PromptIcon::Error);
}

}  // namespace vard99
