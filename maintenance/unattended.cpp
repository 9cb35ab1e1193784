/*
 * Lets the program run with nobody at the screen. The arguments decide whether the windows are
 * drawn off screen, and a responder answers prompts at once with a default reply instead of
 * waiting. The text of a prompt goes to the error output and the log, and one warning or error
 * sets a flag that stays set.
 */
#include "maintenance/unattended.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>

#include "maintenance/command_line.h"

namespace harvel {

bool unattended(const std::vector<std::string>& arguments) {
  const auto switches = parseSwitches(arguments);
  return std::find(switches.begin(), switches.end(), Switch::NoIhm) != switches.end();
}

void chooseUnattendedPlatform(const std::vector<std::string>& arguments) {
  // A platform already named in the environment wins. Qt reads the variable when the application
  // object is made, so setting it later would change nothing.
  if (unattended(arguments) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

UnattendedResponder::UnattendedResponder(const std::filesystem::path& programFolder)
    : logFile_(programFolder / kUnattendedLogName) {}

platform::PromptReply UnattendedResponder::respond(const platform::PromptRequest& request) {
  const platform::PromptReply reply = platform::safeDefaultReply(request);
  std::string text = request.text;
  if (request.kind != platform::PromptKind::Message) {
    text += " (question sans utilisateur : réponse ";
    text += reply.answer == platform::Answer::No       ? "Non"
            : reply.answer == platform::Answer::Cancel ? "Annuler"
                                                       : "OK";
    text += ")";
  }
  if (request.icon == platform::PromptIcon::Warning || request.icon == platform::PromptIcon::Error)
    troubled_ = true;
  std::fprintf(stderr, "harvel: %s\n", text.c_str());
  std::fflush(stderr);
  // The log is opened at the first message: a run with nothing to tell leaves none.
  if (!log_.isOpen()) log_.open(logFile_);
  log_.write(text);
  return reply;
}

}  // namespace harvel
