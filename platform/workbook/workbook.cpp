/*
 * Stores sheets as sparse maps of cells and turns pasted text into typed cells. paste() cuts its
 * text into pieces for assign(), which chooses between number and text and hands the cell to
 * setCell(), where empty cells are erased instead of stored. The scans judge a cell by
 * valueText(), so what counts is the value shown. A workbook owns its sheets through unique_ptr,
 * so a Sheet pointer stays valid when more sheets are added. New names pass nameRefused() before
 * they are stored.
 */
#include "platform/workbook/workbook.h"

#include <QString>
#include <charconv>

#include "platform/workbook/cell_text.h"

namespace platform::workbook {

namespace {

// Shared by lookups of absent cells, so cell() can return a reference without inserting anything.
const Cell kEmptyCell;

// Without a precision, to_chars gives the shortest text that reads back as the same double,
// whatever the locale: 48 gives "48" and 12.5 gives "12.5".
std::string shortestText(double value) {
  char buffer[32];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

}  // namespace

std::string Cell::valueText() const {
  switch (kind) {
    case Kind::Empty:
      return {};
    case Kind::Number:
      return shortestText(number);
    case Kind::Text:
      return text;
    case Kind::Formula:
      return formulaGivesText ? text : shortestText(number);
  }
  return {};
}

const Cell& Sheet::cell(int row, int column) const {
  auto it = cells_.find({row, column});
  return it == cells_.end() ? kEmptyCell : it->second;
}

// Erasing on empty also keeps sheet equality honest: a cell filled and then emptied compares equal
// to one that was never filled.
void Sheet::setCell(int row, int column, Cell cell) {
  if (cell.empty())
    cells_.erase({row, column});
  else
    cells_[{row, column}] = std::move(cell);
}

void Sheet::assign(int row, int column, const std::string& text) {
  Cell cell;
  if (auto number = numberFromText(text)) {
    cell.kind = Cell::Kind::Number;
    cell.number = *number;
  } else if (!text.empty()) {
    cell.kind = Cell::Kind::Text;
    cell.text = text;
  }
  setCell(row, column, std::move(cell));
}

void Sheet::paste(int row, int column, const std::string& text) {
  int r = row;
  int c = column;
  std::string piece;
  // Runs one step past the end so that the last piece is assigned too. An empty text thus empties
  // the target cell, and a text ending in a carriage return empties the first cell of the row
  // after it.
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool atEnd = i == text.size();
    const char ch = atEnd ? '\0' : text[i];
    if (atEnd || ch == '\t' || ch == '\r') {
      assign(r, c, piece);
      piece.clear();
      if (ch == '\t') {
        ++c;
      } else if (ch == '\r') {
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++r;
        c = column;
      }
    } else {
      piece += ch;
    }
  }
}

int Sheet::filledBeforeEmpty(int row) const {
  int n = 0;
  while (!cell(row, n + 1).valueText().empty()) ++n;
  return n;
}

int Sheet::firstEmptyRun(int row, int count) const {
  for (int c = 1;; ++c) {
    int k = 0;
    while (k < count && cell(row, c + k).valueText().empty()) ++k;
    if (k == count) return c;
  }
}

double Sheet::columnWidth(int column) const {
  auto it = widths_.find(column);
  return it == widths_.end() ? 0 : it->second;
}

Sheet* Workbook::findSheet(const std::string& name) {
  for (auto& sheet : sheets_)
    if (sheet->name() == name) return sheet.get();
  return nullptr;
}

bool Workbook::nameRefused(const std::string& name, const Sheet* self,
                           std::string* error) const {
  auto refuse = [&](const std::string& why) {
    if (error) *error = "Nom de feuille refusé « " + name + " » : " + why;
    return true;
  };
  const QString q = QString::fromStdString(name);
  if (q.isEmpty()) return refuse("nom vide");
  // size() counts UTF-16 units, so "é" counts once although it takes two bytes in the string.
  if (q.size() > 31) return refuse("plus de 31 caractères");
  if (name.find_first_of("[]:*?/\\") != std::string::npos)
    return refuse("caractère interdit");
  if (q.startsWith('\'') || q.endsWith('\'')) return refuse("apostrophe au bord");
  for (const auto& sheet : sheets_)
    if (sheet.get() != self &&
        QString::fromStdString(sheet->name()).compare(q, Qt::CaseInsensitive) == 0)
      return refuse("nom déjà pris");
  return false;
}

Sheet* Workbook::addSheet(const std::string& name, std::string* error) {
  if (nameRefused(name, nullptr, error)) return nullptr;
  sheets_.push_back(std::make_unique<Sheet>(name));
  return sheets_.back().get();
}

bool Workbook::renameSheet(int index, const std::string& name, std::string* error) {
  Sheet& target = sheet(index);
  if (nameRefused(name, &target, error)) return false;
  target.name_ = name;
  return true;
}

Sheet* Workbook::sheetNamed(const std::string& name, std::string* error) {
  // This search is case-sensitive but the refusal is not: with "Calculs" present, asking for
  // "calculs" finds nothing, is then refused by addSheet(), and gives nullptr.
  if (Sheet* found = findSheet(name)) return found;
  return addSheet(name, error);
}

}  // namespace platform::workbook
