// The main window's language switch: stored at once, applied at the next start.
#include <filesystem>

#include "platform/ini.h"
#include "platform/prompt.h"
#include "shell/bilan_param_file.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"
#include "shell/tfm_language.h"
#include "settings/tfm_options_texts.h"
#include "main_window/tfm_vard_main.h"
#include "shell/translation.h"

namespace vard99 {

void TfmVardMain::mnuLangueClick() {
  TfmLanguage chooser(AvailableLanguages(), config_.Language, this);
  const int chosen = chooser.ShowModal();
  if (chosen == 0) return;
  // At the next start the new language's words replace those of the database: the words
  // in use are saved first, and without them the language stays as it is.
  if (data_ != nullptr) {
    std::string error;
    if (!SaveBilanParam(data_->DB, data_->DataFolder, config_.Language, &error)) {
      platform::showMessage(
          "Le vocabulaire de l'examen clinique n'a pas pu être enregistré, la langue reste "
          "inchangée : " + error,
          {}, platform::PromptIcon::Error);
      return;
    }
  }
  if (std::filesystem::exists(config_.ProgramSettings())) {
    platform::IniFile ini(config_.ProgramSettings());
    ini.writeInteger("Main", "Language", chosen);
    ini.writeBool("Main", "ChangeLanguage", true);
  }
  platform::showMessage(RestartMessageText().toStdString());
}

}  // namespace vard99
