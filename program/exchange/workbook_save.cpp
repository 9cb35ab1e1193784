#include "exchange/workbook_save.h"

#include <QTemporaryFile>
#include <QUrl>
#include <system_error>

#include "exchange/outside_programs.h"
#include "platform/link_target.h"
#include "platform/prompt.h"
#include "platform/workbook/workbook_files.h"

namespace vard99 {

namespace fs = std::filesystem;
using platform::workbook::Extension;

namespace {

// The whole workbook written into a unique working file of the folder first, then put in
// place, so that a failed write leaves the file there whole; a link is followed and the
// file it names replaced.
bool WriteWhole(const platform::workbook::Workbook& workbook, const fs::path& target,
                const std::string& caption) {
  const fs::path real = platform::linkTarget(target);
  const fs::path folder = real.parent_path().empty() ? fs::path(".") : real.parent_path();
  QTemporaryFile scratch(QString::fromStdString((folder / ".~vard-XXXXXX.xlsx").string()));
  if (!scratch.open()) {
    platform::showMessage("Le classeur " + target.string() + " n'a pas pu être enregistré : " +
                              scratch.errorString().toStdString() + ".",
                          caption);
    return false;
  }
  scratch.close();
  const fs::path temporary = scratch.fileName().toStdString();
  std::string error;
  if (!platform::workbook::writeWorkbook(temporary, workbook, &error)) {
    platform::showMessage(error, caption);
    return false;
  }
  std::error_code ec;
  const fs::perms rights =
      fs::exists(real, ec) ? fs::status(real, ec).permissions() : fs::perms::unknown;
  fs::permissions(temporary,
                  rights != fs::perms::unknown ? rights
                                               : fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read | fs::perms::others_read,
                  ec);
  fs::rename(temporary, real, ec);
  if (ec) {
    platform::showMessage("Le classeur " + target.string() + " n'a pas pu être enregistré : " +
                              QString::fromLocal8Bit(ec.message().c_str()).toStdString() + ".",
                          caption);
    return false;
  }
  scratch.setAutoRemove(false);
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
        // The user's workbook stays as it is; the sheets of this export alone go to a file
        // of their own (a new name the user gave, else one beside), never copies of the
        // user's other sheets, which the model could not keep whole.
        std::error_code ec;
        if (fs::exists(target, ec) && fs::equivalent(target, opened, ec))
          written = BesideName(target);
        platform::workbook::Workbook original;
        std::string unread;
        const platform::workbook::Workbook own =
            platform::workbook::readWorkbook(opened, &original, &unread)
                ? platform::workbook::exportedSheets(original, workbook)
                : platform::workbook::exportedSheets({}, workbook);
        if (!WriteWhole(own, written, caption)) return {};
        platform::showMessage("Le classeur " + opened.string() +
                                  " ne peut pas être complété sans perdre une partie de son "
                                  "contenu (" +
                                  why +
                                  ") : il est laissé tel quel, et les feuilles de "
                                  "l'exportation sont enregistrées dans " +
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
