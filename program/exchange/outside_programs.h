// Programs outside the system that the main window starts without waiting for them: the
// outside posture program fed through its import folder, and the browser showing the
// footprint classification legend. Arguments always go as a list, never through a shell.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <string>

namespace vard99 {

struct Configuration;

// A program to start (working folder given) or, when `program` is empty, a document
// for the desktop's own viewer.
struct OutsideLaunch {
  QString program;
  QStringList arguments;
  QString workingFolder;
  QUrl document;
};
// Starts it detached; false when it could not be started (callers stay silent about it).
bool LaunchOutside(const OutsideLaunch& launch);
// Tests: `launcher` gets every launch instead (nullptr restores the real start).
void SetLauncherForTests(std::function<bool(const OutsideLaunch&)> launcher);

// "Légende Didari": the legend page of the interface language in the browser that
// registry.ini names for HTML files, else in the desktop's default browser.
void ShowFootprintLegend(const Configuration& config);

// Writes the patient and posture files into the import folder; returns the base name of
// the patient file, or an empty name when they could not be written (the writer tells why).
using PatientFilesWriter = std::function<std::string(const std::filesystem::path& importFolder)>;

// Why an import folder may not be emptied: an empty text when it may.
std::string ImportFolderRefusal(const std::filesystem::path& importFolder,
                                const std::filesystem::path& programFolder);
// "PosturoPro": empties the import folder, has the files written there and starts the
// program on the patient file. An import folder that must not be emptied is refused with
// a message and nothing is deleted or started; false then.
bool StartPosturoPro(const Configuration& config, const PatientFilesWriter& writeFiles);

}  // namespace vard99
