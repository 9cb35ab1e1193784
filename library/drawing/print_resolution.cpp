/*
 * Gives the dots per inch for printing, across and down; a value from the ini file serves for
 * both.
 */
#include "drawing/print_resolution.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "platform/files.h"
#include "platform/ini.h"

namespace vardbox {

TPrintResolution PrintResolution() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) {
    // HighResolution makes the object report the printer's resolution, not the screen's.
    QPrinter printer(info, QPrinter::HighResolution);
    return {printer.logicalDpiX(), printer.logicalDpiY()};
  }
  const platform::IniFile ini(platform::resolveNoCase(platform::homeFolder(), "Vardbox.ini"));
  const int dpi = ini.readInteger("PRINT", "Resolution", kDefaultPrintResolution);
  return {dpi, dpi};
}

}  // namespace vardbox
