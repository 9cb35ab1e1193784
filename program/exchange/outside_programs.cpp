/*
 * Starts programs and documents outside the system through one gate, LaunchOutside, which tests
 * can replace with a launcher of their own. ShowFootprintLegend picks a browser from the registry
 * text and hands it a local page. StartPosturoPro reads two paths from the settings, has the
 * import folder checked, empties it, lets the caller's writer fill it and launches the program on
 * the file just written. The check has to precede the emptying, because the folder comes from a
 * setting and its files are deleted without a question.
 */
#include "exchange/outside_programs.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>

#include "platform/ini.h"
#include "platform/prompt.h"
#include "platform/registry.h"
#include "shell/configuration.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHtmlOpenCommandKey = "HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command";
constexpr const char* kDefaultValue = "@";  // a key's unnamed value, as in .reg files
constexpr const char* kPosturoSection = "Devorovi";

std::function<bool(const OutsideLaunch&)>& TestLauncher() {
  // A static inside the function is made on first use, whatever the order in which other statics
  // are initialised.
  static std::function<bool(const OutsideLaunch&)> launcher;
  return launcher;
}

// The text between the first pair of double quotes; empty without one.
QString FirstQuoted(const QString& text) {
  // The text "/opt/b x" -n, quotes included, gives /opt/b x; a lone quote gives nothing.
  const qsizetype open = text.indexOf(QLatin1Char('"'));
  const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('"'), open + 1);
  return close < 0 ? QString() : text.mid(open + 1, close - open - 1);
}

fs::path Normal(const fs::path& path) {
  std::error_code ec;
  fs::path normal = fs::weakly_canonical(path, ec);
  if (ec) normal = path.lexically_normal();
  // "/a/b/" and "/a/b" name the same folder.
  return normal.has_filename() ? normal : normal.parent_path();
}

// True when `folder` is `inner` or holds it.
bool Holds(const fs::path& folder, const fs::path& inner) {
  // With folder "/a", inner "/a/b" gives "b" and inner "/a" gives ".", both held; with folder
  // "/a/b", inner "/a" gives ".." and is not.
  const fs::path relative = Normal(inner).lexically_relative(Normal(folder));
  return !relative.empty() && *relative.begin() != "..";
}

// Removes the files of the folder (links as links); its sub-folders stay.
void EmptyFolderFiles(const fs::path& folder) {
  std::error_code ec;
  // The error codes inside the loop are separate, so that a file that cannot be removed does not
  // end it.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindError;
    if (it->is_symlink(kindError) || !it->is_directory(kindError)) {
      std::error_code removeError;
      fs::remove(it->path(), removeError);
    }
  }
}

}  // namespace

bool LaunchOutside(const OutsideLaunch& launch) {
  if (TestLauncher()) return TestLauncher()(launch);
  if (launch.program.isEmpty()) return QDesktopServices::openUrl(launch.document);
  return QProcess::startDetached(launch.program, launch.arguments, launch.workingFolder);
}

void SetLauncherForTests(std::function<bool(const OutsideLaunch&)> launcher) {
  TestLauncher() = std::move(launcher);
}

void ShowFootprintLegend(const Configuration& config) {
  const fs::path file =
      config.ProgramFolder / (config.Language == kFrenchLanguage ? "didari.html" : "didari_EN.html");
  const QString command = QString::fromStdString(
      platform::readRegistryValue(kHtmlOpenCommandKey, kDefaultValue, config.ProgramFolder)
          .value_or(""));
  OutsideLaunch launch;
  launch.program = FirstQuoted(command);
  if (launch.program.isEmpty()) {
    launch.document = QUrl::fromLocalFile(QString::fromStdString(file.string()));
  } else {
    // Just the program is taken from the registry command; the arguments written after it there
    // are dropped.
    launch.arguments << QString::fromStdString(file.string());
    launch.workingFolder = QString::fromStdString(fs::path(launch.program.toStdString()).parent_path().string());
  }
  LaunchOutside(launch);
}

std::string ImportFolderRefusal(const fs::path& importFolder, const fs::path& programFolder) {
  const std::string shown = importFolder.string();
  // A folder above the program folder or the home is refused like the folder itself, while one
  // inside them, such as "/home/u/import", passes.
  if (importFolder.empty() || !importFolder.is_absolute() || Holds(importFolder, programFolder) ||
      Holds(importFolder, QDir::homePath().toStdString()) ||
      Normal(importFolder) == Normal(importFolder).root_path())
    return "Le dossier d'import de PosturoPro doit être un dossier complet, propre à "
           "PosturoPro, autre que la racine, le dossier personnel ou celui du logiciel : \"" +
           shown + "\"";
  return {};
}

bool StartPosturoPro(const Configuration& config, const PatientFilesWriter& writeFiles) {
  std::string exePath, importText;
  // Without a settings file both texts stay empty, and the empty import folder is then refused.
  if (fs::exists(config.ProgramSettings())) {
    const platform::IniFile ini(config.ProgramSettings());
    exePath = ini.readString(kPosturoSection, "ExePath", "");
    importText = ini.readString(kPosturoSection, "ImportPath", "");
  }
  const fs::path importFolder = importText;
  if (const std::string refusal = ImportFolderRefusal(importFolder, config.ProgramFolder);
      !refusal.empty()) {
    platform::showMessage(refusal);
    return false;
  }
  std::error_code ec;
  // A missing folder is made only when the program's own file exists.
  if (!exePath.empty() && fs::exists(exePath, ec) && !fs::exists(importFolder, ec))
    fs::create_directories(importFolder, ec);
  if (fs::is_directory(importFolder, ec)) EmptyFolderFiles(importFolder);
  const std::string baseName = writeFiles ? writeFiles(importFolder) : std::string();
  if (writeFiles && baseName.empty()) return false;  // the files failed, as the writer said
  // The files are written even when no program is set, and that counts as success.
  if (exePath.empty()) return true;  // nothing to start
  OutsideLaunch launch;
  launch.program = QString::fromStdString(exePath);
  launch.arguments << QString::fromStdString((importFolder / (baseName + ".ini")).string());
  launch.workingFolder = QString::fromStdString(fs::path(exePath).parent_path().string());
  LaunchOutside(launch);  // a program that does not start is not reported
  return true;
}

}  // namespace vard99
