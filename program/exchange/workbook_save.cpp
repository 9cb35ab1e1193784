#include "exchange/workbook_save.h"

#include <QUrl>
#include <system_error>

#include "exchange/outside_programs.h"
#include "platform/prompt.h"
#include "platform/workbook/workbook_files.h"

namespace vard99 {

namespace fs = std::filesystem;
using platform::workbook::Extension;

namespace {

// The whole workbook written beside `target` first, so that a failed write leaves the
// file there whole.
bool WriteWhole(const platform::workbook::Workbook& workbook, const fs::path& target,
                const std::string& caption) {
  const fs::path temporary = target.parent_path() / ("~" + target.filename().string() + ".tmp");
  std::string error;
  std::error_code ec;
  if (!platform::workbook::writeWorkbook(temporary, workbook, &error)) {
    fs::remove(temporary, ec);
    platform::showMessage(error, caption);
    return false;
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    platform::showMessage("Le classeur " + target.string() + " n'a pas pu être enregistré.",
                          caption);
    return false;
  }
  return true;
}

// "Suivi (export).xlsx", else "Suivi (export 2).xlsx" and on: a name no file has.
fs::path BesideName(const fs::path& target) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    const std::string suffix = n == 1 ? " (export)" : " (export " + std::to_string(n) + ")";
    fs::path beside = target.parent_path() / (target.stem().string() + suffix + ".xlsx");
    if (!fs::exists(beside, ec)) return beside;
  }
}

}  // namespace

fs::path SaveExportWorkbook(const platform::workbook::Workbook& workbook, const fs::path& opened,
                            const fs::path& target, const std::string& caption) {
  fs::path written = target;
  if (opened.empty()) {
    if (!WriteWhole(workbook, target, caption)) return {};
  } else {
    std::string why;
    switch (platform::workbook::extendWorkbook(opened, workbook, target, &why)) {
      case Extension::Written:
        break;
      case Extension::Failed:
        platform::showMessage(why, caption);
        return {};
      case Extension::Refused: {
        // The user's workbook stays as it is; a new name the user gave takes the export.
        std::error_code ec;
        if (fs::exists(target, ec) && fs::equivalent(target, opened, ec))
          written = BesideName(target);
        if (!WriteWhole(workbook, written, caption)) return {};
        platform::showMessage("Le classeur " + opened.string() +
                                  " ne peut pas être complété sans perdre une partie de son "
                                  "contenu (" +
                                  why +
                                  ") : il est laissé tel quel, et "
                                  "l'exportation est enregistrée dans " +
                                  written.string() + ".",
                              caption);
        break;
      }
    }
  }
  OutsideLaunch launch;
  launch.document = QUrl::fromLocalFile(QString::fromStdString(written.string()));
  if (!LaunchOutside(launch))
    platform::showMessage("Le classeur est enregistré dans " + written.string() + ".", caption);
  return written;
}

}  // namespace vard99
