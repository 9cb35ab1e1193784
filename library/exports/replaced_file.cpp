#include "exports/replaced_file.h"

#include <QSaveFile>
#include <QString>

namespace vardbox {

bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes) {
  QSaveFile file(QString::fromStdString(target.string()));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace vardbox
