/*
 * Carries an export from the choice of workbook to its saving, with the sheets left to the
 * caller's callback. The path of the opened file stays empty for a new workbook, and
 * HandOverWorkbook tells the two cases apart by that.
 */
#include "reports/xl_export_run.h"

#include <QApplication>
#include <filesystem>

#include "platform/prompt.h"
#include "platform/workbook/workbook_files.h"
#include "reports/xl_hand_over.h"
#include "shell/configuration.h"

namespace vard99 {

namespace fs = std::filesystem;
using platform::workbook::Workbook;

namespace {
constexpr const char* kCaption = "Exporter dans Excel";
}  // namespace

bool RunWorkbookExport(const Configuration& config, bool existing,
                       const std::function<bool(Workbook&, std::string*)>& write) {
  Workbook workbook;
  fs::path opened;
  if (existing) {
    platform::FileQuestion question;
    question.title = kCaption;
    question.folder = config.MyDocumentsFolder.string();
    question.filter = "Classeurs Excel (*.xlsx *.xls)";
    std::string chosen;
    if (!platform::askFileName(question, chosen)) return false;
    opened = chosen;
    // The file filter offers .xls too, so such a file is refused here with an explanation, before
    // reading or writing starts.
    if (opened.extension() == ".xls" || opened.extension() == ".XLS") {
      platform::showMessage(
          "Les classeurs .xls ne peuvent pas être complétés : enregistrez-le "
          "d'abord au format .xlsx.",
          kCaption);
      return false;
    }
    std::string error;
    if (!platform::workbook::readWorkbook(opened, &workbook, &error)) {
      platform::showMessage(error, kCaption);
      return false;
    }
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string error;
  const bool written = write(workbook, &error);
  // Restored before a failure message, so that the prompt does not appear under the wait cursor.
  QApplication::restoreOverrideCursor();
  // A failure stops the export; the sheets written so far are still handed over.
  if (!written) platform::showMessage(error, kCaption, platform::PromptIcon::Error);
  // A new workbook whose first sheet failed has nothing to save. A cancelled save does not change
  // the answer, which stays true.
  if (workbook.sheetCount() > 0) HandOverWorkbook(workbook, opened, config.MyDocumentsFolder);
  return true;
}

}  // namespace vard99
