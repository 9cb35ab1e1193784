#include "exports/replaced_file.h"

#include <QSaveFile>
#include <QString>

#include "platform/file_mode.h"

namespace vardbox {

bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes) {
  std::error_code ec;
  const bool fresh = !std::filesystem::exists(target, ec);
  QSaveFile file(QString::fromStdString(target.string()));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
  // A new matrix or export is the user's file like any other, not a private one.
  if (fresh) platform::giveNewFileMode(target);
  return true;
}

}  // namespace vardbox
