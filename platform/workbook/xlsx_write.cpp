// Writing .xlsx through libxlsxwriter: values, formulas with their last values, widths.
#include <xlsxwriter.h>

#include <QLoggingCategory>
#include <cmath>

#include "platform/workbook/cell_text.h"
#include "platform/workbook/sheet_writer.h"
#include "platform/workbook/workbook_files.h"

namespace platform::workbook {

namespace {

Q_LOGGING_CATEGORY(workbookLog, "vard.workbook", QtWarningMsg)

// An infinity or NaN has no spelling a spreadsheet reads back: a number cell is left
// empty, a formula keeps 0 as its last value.
bool writable(double number, const Sheet& sheet, int row, int column) {
  if (std::isfinite(number)) return true;
  qCWarning(workbookLog, "feuille « %s », cellule %s : nombre non fini non écrit",
            sheet.name().c_str(), cellName(row, column).c_str());
  return false;
}

bool writeSheet(lxw_worksheet* out, const Sheet& sheet, std::string* why) {
  for (const auto& [column, width] : sheet.columnWidths()) {
    const auto c = static_cast<lxw_col_t>(column - 1);
    worksheet_set_column(out, c, c, width, nullptr);
  }
  for (const auto& [place, cell] : sheet.cells()) {
    const auto row = static_cast<lxw_row_t>(place.first - 1);
    const auto col = static_cast<lxw_col_t>(place.second - 1);
    lxw_error result = LXW_NO_ERROR;
    switch (cell.kind) {
      case Cell::Kind::Empty:
        break;
      case Cell::Kind::Number:
        if (writable(cell.number, sheet, place.first, place.second))
          result = worksheet_write_number(out, row, col, cell.number, nullptr);
        break;
      case Cell::Kind::Text:
        result = worksheet_write_string(out, row, col, cell.text.c_str(), nullptr);
        break;
      case Cell::Kind::Formula: {
        const std::string formula = "=" + cell.formula;
        result =
            cell.formulaGivesText
                ? worksheet_write_formula_str(out, row, col, formula.c_str(), nullptr,
                                              cell.text.c_str())
                : worksheet_write_formula_num(
                      out, row, col, formula.c_str(), nullptr,
                      writable(cell.number, sheet, place.first, place.second) ? cell.number : 0);
        break;
      }
    }
    if (result != LXW_NO_ERROR) {
      *why = std::string(lxw_strerror(result)) + " (" + sheet.name() + ")";
      return false;
    }
  }
  return true;
}

}  // namespace

bool writeSheets(const std::filesystem::path& file, const std::vector<const Sheet*>& sheets,
                 bool inlineTexts, std::string* error) {
  std::string why;
  // Holding every row until the end is what keeps texts shared; writing rows as they come
  // keeps them in their cells. The cells come in row order either way.
  lxw_workbook_options options{};
  options.constant_memory = inlineTexts ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* out = workbook_new_opt(file.c_str(), &options);
  if (!out) {
    if (error) *error = "Le classeur " + file.string() + " ne peut pas être créé.";
    return false;
  }
  bool ok = true;
  if (sheets.empty()) workbook_add_worksheet(out, nullptr);
  for (size_t i = 0; ok && i < sheets.size(); ++i) {
    const Sheet& sheet = *sheets[i];
    lxw_worksheet* sheetOut = workbook_add_worksheet(out, sheet.name().c_str());
    if (!sheetOut) {
      why = "Nom de feuille refusé « " + sheet.name() + " »";
      ok = false;
    } else {
      ok = writeSheet(sheetOut, sheet, &why);
    }
  }
  // Closing writes the file; it also frees the workbook after a failure above.
  const lxw_error closed = workbook_close(out);
  if (ok && closed != LXW_NO_ERROR) {
    why = lxw_strerror(closed);
    ok = false;
  }
  if (!ok && error) *error = "Le classeur " + file.string() + " n'a pas pu être écrit : " + why;
  return ok;
}

bool writeWorkbook(const std::filesystem::path& file, const Workbook& workbook,
                   std::string* error) {
  std::vector<const Sheet*> sheets;
  for (int i = 0; i < workbook.sheetCount(); ++i) sheets.push_back(&workbook.sheet(i));
  return writeSheets(file, sheets, false, error);
}

}  // namespace platform::workbook
