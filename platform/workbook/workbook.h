// A spreadsheet workbook held in memory: sheets in order, cells, column widths. It is
// read from and written to .xlsx files (workbook_files.h); rows and columns count from 1,
// as the cells of the exports are named.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::workbook {

struct Cell {
  enum class Kind { Empty, Number, Text, Formula };
  Kind kind = Kind::Empty;
  double number = 0;              // a number, or a formula's last value when it was a number
  std::string text;               // a text, or a formula's last value when it was a text
  std::string formula;            // without the leading "="
  bool formulaGivesText = false;  // which of the two last values a formula holds

  bool empty() const { return kind == Kind::Empty; }
  bool operator==(const Cell&) const = default;
  // The cell's value as text, as a reader of the sheet sees it ("" for an empty cell).
  std::string valueText() const;
};

class Sheet {
 public:
  explicit Sheet(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  const Cell& cell(int row, int column) const;
  void setCell(int row, int column, Cell cell);
  // One text into one cell; a text that reads wholly as a number is stored as that number.
  void assign(int row, int column, const std::string& text);
  // Cells separated by tabs and rows by carriage returns (a line feed after one is
  // taken with it), placed from (row, column) to the right and downward. An empty piece
  // empties its cell, as a paste does.
  void paste(int row, int column, const std::string& text);

  // The number of filled cells of the row from column 1 up to the first empty one.
  int filledBeforeEmpty(int row) const;
  // The first column, from column 1, that starts `count` consecutive empty cells of the row.
  int firstEmptyRun(int row, int count) const;

  void setColumnWidth(int column, double width) { widths_[column] = width; }
  double columnWidth(int column) const;  // 0 when never set
  const std::map<int, double>& columnWidths() const { return widths_; }
  // Filled cells by (row, column).
  const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }
  // The same name, cells and widths.
  bool operator==(const Sheet&) const = default;

 private:
  friend class Workbook;
  std::string name_;
  std::map<std::pair<int, int>, Cell> cells_;
  std::map<int, double> widths_;
};

class Workbook {
 public:
  int sheetCount() const { return static_cast<int>(sheets_.size()); }
  Sheet& sheet(int index) { return *sheets_.at(static_cast<size_t>(index)); }  // from 0
  const Sheet& sheet(int index) const { return *sheets_.at(static_cast<size_t>(index)); }
  // The first sheet of exactly that name, or nullptr.
  Sheet* findSheet(const std::string& name);

  // Adds a sheet after the last one. Returns nullptr, with the reason in `error`, for a
  // name a spreadsheet program refuses (empty, over 31 characters, one of []:*?/\, a
  // leading or trailing quote, or the name of another sheet without regard to case).
  Sheet* addSheet(const std::string& name, std::string* error);
  // Renames a sheet, under the same rules; renaming to its own name is allowed.
  bool renameSheet(int index, const std::string& name, std::string* error);
  // The sheet of that name, added after the last one when there is none (every sheet
  // is searched); nullptr when the name is refused.
  Sheet* sheetNamed(const std::string& name, std::string* error);

 private:
  bool nameRefused(const std::string& name, const Sheet* self, std::string* error) const;
  std::vector<std::unique_ptr<Sheet>> sheets_;
};

}  // namespace platform::workbook
