#include "reports/tf_print.h"

#include "platform/prompt.h"
#include "reports/database_check.h"
#include "shell/configuration.h"

namespace vard99 {

TF_Print::TF_Print(Configuration& config, bool mainWindowExists, QObject* parent)
    : QObject(parent) {
  setObjectName(QStringLiteral("F_Print"));
  DataModuleCreate(config, mainWindowExists);
}

void TF_Print::DataModuleCreate(Configuration& config, bool mainWindowExists) {
  composerPrintMode_ = 0;
  for (ComposerSlot& slot : composerSlots_) slot = ComposerSlot{};
  if (mainWindowExists) return;
  const int32_t code = CheckDatabaseAtStart(config);
  config.DatabaseChecked = code >= 0;
  if (!config.DatabaseChecked) {
    platform::showMessage(DatabaseCheckMessage(code, config.DatabaseAlias),
                          config.ApplicationTitle.toStdString(), platform::PromptIcon::Error);
    TerminateApplication(config);
  }
}

}  // namespace vard99
