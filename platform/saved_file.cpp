#include "platform/saved_file.h"

#include <QSaveFile>
#include <QString>
#include <system_error>

#include "platform/file_mode.h"

namespace platform {

namespace {

std::string reasonOf(const QSaveFile& file, const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  switch (file.error()) {
    case QFileDevice::OpenError:
      if (!std::filesystem::is_directory(folder, ec))
        return "le dossier " + folder.string() + " n'existe pas";
      return "le fichier ne peut pas être créé dans ce dossier (droits d'écriture ?)";
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
      return "l'écriture s'est interrompue (disque plein ?) ; le fichier précédent est "
             "conservé";
    case QFileDevice::RenameError:
      return "le fichier précédent n'a pas pu être remplacé ; il est conservé";
    default:
      return "erreur d'écriture ; le fichier précédent est conservé";
  }
}

}  // namespace

bool saveWholeFile(const std::filesystem::path& file, const QByteArray& bytes, std::string* error) {
  std::error_code ec;
  const bool fresh = !std::filesystem::exists(file, ec);
  QSaveFile out(QString::fromStdString(file.string()));
  // Left uncommitted, the working file is removed with `out`. The flush is asked for
  // here: a write cut short (a full disk) must fail before the commit puts the file in
  // place.
  const bool ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() &&
                  out.flush() && out.commit();
  if (!ok) {
    if (error)
      *error = "Le fichier " + file.string() +
               " n'a pas pu être enregistré : " + reasonOf(out, file) + ".";
    return false;
  }
  // A new file is the user's like any other, not a private one.
  if (fresh) giveNewFileMode(file);
  return true;
}

}  // namespace platform
