// harvel: the database maintenance program.
#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "maintenance/harvel_app.h"
#include "maintenance/unattended.h"
#include "platform/files.h"
#include "platform/numeric_locale.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  harvel::chooseUnattendedPlatform(arguments);
  QApplication app(argc, argv);
  // The C library writes the numbers of the files with a point, whatever the user's language.
  platform::keepNumbersInCLocale();
  QApplication::setApplicationName(harvel::kBusName);
  const std::filesystem::path home = platform::homeFolder();
  // Relative names the program writes land in its folder.
  std::error_code ec;
  std::filesystem::current_path(home, ec);

  harvel::HarvelApp harvel;
  if (!harvel.start(home, arguments)) return harvel.startExitCode();
  return harvel.run();
}
