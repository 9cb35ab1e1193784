#include "drawing/overlay_icons.h"

#include <QString>

namespace vardbox {

namespace {

// Where the resource puts the icons, and their image format.
constexpr const char* kIconFolder = ":/icons/";
constexpr const char* kIconFormat = "XPM";

}  // namespace

QImage LibraryIcon(const std::string& name, bool print) {
  const std::string full = name + (print ? kPrintIconSuffix : "");
  return QImage(QString::fromLatin1(kIconFolder) + QString::fromStdString(full), kIconFormat);
}

}  // namespace vardbox
