/*
 * Checks a shared folder in stages: the root must already be there, then each folder in the list
 * is made where missing and tried with a temporary file. The first problem met is returned as a
 * translated sentence ready to show, so the folders after it are not looked at until it is solved.
 */
#include "shell/shared_folder.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <system_error>

#include "platform/files.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("SharedFolder", text);
}

// Whether a file can be made in the folder (and is removed again).
bool TakesFiles(const fs::path& folder) {
  // QTemporaryFile puts a unique part in place of XXXXXX, so several workstations can probe the
  // same share at once. The file is removed when the probe is destroyed on return.
  QTemporaryFile probe(QString::fromStdString((folder / "vard_probe_XXXXXX").string()));
  return probe.open();
}

}  // namespace

std::vector<fs::path> SharedSubfolders(const fs::path& folder) {
  const fs::path documents = platform::resolveNoCase(folder, "Documents");
  return {folder, documents, platform::resolveNoCase(documents, "Attached"),
          platform::resolveNoCase(documents, "Mails"), platform::resolveNoCase(folder, "Movies")};
}

std::string SharedFolderProblem(const fs::path& folder) {
  std::error_code ec;
  // Never made here: a share that is not mounted would become a local folder.
  if (!fs::is_directory(folder, ec))
    return Tr("Le dossier partagé des documents et des films du cabinet est introuvable : %1.\n"
              "Vérifiez le partage réseau ; les documents, courriers et films ne seront pas "
              "accessibles sur ce poste.")
        .arg(QString::fromStdString(folder.string()))
        .toStdString();
  for (const fs::path& sub : SharedSubfolders(folder)) {
    // The error code is not read here, because the directory check that follows decides for new
    // and existing folders alike.
    fs::create_directories(sub, ec);
    if (!fs::is_directory(sub, ec))
      return Tr("Le dossier partagé %1 est introuvable et ne peut être créé.")
          .arg(QString::fromStdString(sub.string()))
          .toStdString();
    if (!TakesFiles(sub))
      return Tr("Le dossier partagé %1 n'est pas accessible en écriture : les documents, "
                "courriers et films ne pourront y être enregistrés.")
          .arg(QString::fromStdString(sub.string()))
          .toStdString();
  }
  return {};
}

}  // namespace vard99
