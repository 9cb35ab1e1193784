// How a text typed or pasted into a cell becomes a number, as a spreadsheet converts it.
#pragma once

#include <optional>
#include <string>

namespace platform::workbook {

// The number that the whole text reads as, with the system's decimal separator or ".";
// nothing for any other text. Texts with a leading zero before another digit (telephone
// numbers, postal codes) and dates stay texts.
std::optional<double> numberFromText(const std::string& text);

// A cell reference ("B12") from a row and column counted from 1, and back.
std::string cellName(int row, int column);
bool parseCellName(const std::string& name, int* row, int* column);

}  // namespace platform::workbook
