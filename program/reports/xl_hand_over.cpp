#include "reports/xl_hand_over.h"

#include <QUrl>
#include <system_error>

#include "exchange/outside_programs.h"
#include "platform/prompt.h"
#include "platform/workbook/workbook_files.h"

namespace vard99 {

namespace fs = std::filesystem;

bool HandOverWorkbook(const platform::workbook::Workbook& workbook, const fs::path& openedFile,
                      const fs::path& folder) {
  platform::FileQuestion question;
  question.save = true;
  question.title = "Enregistrer le classeur";
  question.folder = (openedFile.empty() ? folder : openedFile.parent_path()).string();
  question.fileName = openedFile.empty() ? "Classeur.xlsx" : openedFile.filename().string();
  question.filter = "Classeurs Excel (*.xlsx)";
  question.defaultSuffix = "xlsx";
  std::string chosen;
  if (!platform::askFileName(question, chosen) || chosen.empty()) return false;
  const fs::path target = fs::absolute(chosen);

  std::error_code ec;
  if (!openedFile.empty() && fs::equivalent(target, openedFile, ec) &&
      !platform::askOkCancel("Le classeur sera réécrit : ses mises en forme, graphiques et "
                             "images ne seront pas conservés.",
                             "Exporter dans Excel"))
    return false;

  // A temporary file beside the target, so that a failed write leaves the old file whole.
  const fs::path temporary = target.parent_path() / ("~" + target.filename().string() + ".tmp");
  std::string error;
  if (!platform::workbook::writeWorkbook(temporary, workbook, &error)) {
    fs::remove(temporary, ec);
    platform::showMessage(error, "Exporter dans Excel");
    return false;
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    platform::showMessage("Le classeur " + target.string() + " n'a pas pu être enregistré.",
                          "Exporter dans Excel");
    return false;
  }
  OutsideLaunch launch;
  launch.document = QUrl::fromLocalFile(QString::fromStdString(target.string()));
  if (!LaunchOutside(launch))
    platform::showMessage("Le classeur est enregistré dans " + target.string() + ".",
                          "Exporter dans Excel");
  return true;
}

}  // namespace vard99
