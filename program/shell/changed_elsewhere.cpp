/*
 * Asks whether to reload a record that another workstation changed, and logs the refused edit
 * before the question opens, so the entry does not wait for the answer.
 */
#include "shell/changed_elsewhere.h"

#include <QCoreApplication>

#include "platform/prompt.h"
#include "shell/app_log.h"
#include "shell/configuration.h"

namespace vard99 {

bool AskReloadChangedRecord(const Configuration& config, const std::string& record) {
  // The record's name is translated for the question, while the log below receives it
  // untranslated.
  const QString text =
      QCoreApplication::translate(
          "ChangedElsewhere",
          "%1 a été modifié sur un autre poste depuis que vous l'avez ouvert : vos "
          "modifications ne sont pas enregistrées.\n\nOui : recharger la fiche enregistrée et "
          "la modifier à nouveau.\nNon : annuler la modification.")
          .arg(QCoreApplication::translate("ChangedElsewhere", record.c_str()));
  WriteAppLog(record + " modifié sur un autre poste : modification refusée");
  return platform::askYesNo(text.toStdString(), config.ApplicationTitle.toStdString(),
                            platform::PromptIcon::Warning);
}

}  // namespace vard99
