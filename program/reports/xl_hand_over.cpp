/*
 * Asks for a target file and saves the workbook there, proposing the opened file's own folder and
 * name, or "Classeur.xlsx" in the given folder for a new workbook.
 */
#include "reports/xl_hand_over.h"

#include "exchange/workbook_save.h"
#include "platform/prompt.h"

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
  // An empty answer from SaveExportWorkbook means that nothing was written, hence the negation.
  return !SaveExportWorkbook(workbook, openedFile, fs::absolute(chosen), "Exporter dans Excel")
              .empty();
}

}  // namespace vard99
