/*
 * Turns cell texts into numbers and cell names into row and column pairs, and back. numberFromText
 * walks the trimmed text once, copying what it accepts into a plain form that always uses a point,
 * and only that copy goes to std::from_chars. parseCellName undoes cellName within the sheet's
 * bounds, both counting from 1.
 */
#include "platform/workbook/cell_text.h"

#include "platform/text.h"

#include <cctype>
#include <charconv>

namespace platform::workbook {

namespace {

std::string systemDecimalPoint() { return std::string(1, platform::systemDecimalSeparator()); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> numberFromText(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  size_t end = text.find_last_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  std::string s = text.substr(begin, end - begin + 1);
  const std::string sep = systemDecimalPoint();

  // Rewrite into "[-]digits[.digits][e[-]digits]", refusing anything else.
  std::string plain;
  size_t i = 0;
  // A leading "+" is dropped rather than copied, since std::from_chars does not accept one.
  if (s[i] == '+' || s[i] == '-') {
    if (s[i] == '-') plain += '-';
    ++i;
  }
  size_t intStart = i;
  while (i < s.size() && isDigit(s[i])) plain += s[i++];
  size_t intDigits = i - intStart;
  // More than one digit is required, so "0" and "0.5" still read as numbers.
  if (intDigits > 1 && s[intStart] == '0') return std::nullopt;  // "0612..." stays text
  size_t fracDigits = 0;
  if (i < s.size() && (s[i] == '.' || s.compare(i, sep.size(), sep) == 0)) {
    i += s[i] == '.' ? 1 : sep.size();
    plain += '.';
    while (i < s.size() && isDigit(s[i])) {
      plain += s[i++];
      ++fracDigits;
    }
  }
  // ".5" and "5." pass with one digit on either side; "-" and "." stop here.
  if (intDigits + fracDigits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
    size_t expStart = i;
    while (i < s.size() && isDigit(s[i])) plain += s[i++];
    if (i == expStart) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;

  double value = 0;
  auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // A number out of double's range, such as "1e999", gives an error code and so stays a text.
  if (ec != std::errc() || ptr != plain.data() + plain.size()) return std::nullopt;
  return value;
}

std::string cellName(int row, int column) {
  std::string letters;
  // Letters have no zero, hence the c - 1: 703 gives A and leaves 27, which gives A and leaves 1,
  // the last A.
  for (int c = column; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

bool parseCellName(const std::string& name, int* row, int* column) {
  size_t i = 0;
  int c = 0;
  // Beyond the last column (XFD) and row a spreadsheet has, a name reads as no cell.
  constexpr int kLastColumn = 16384;
  constexpr int kLastRow = 1048576;
  // Testing c before each letter keeps it at 16384 * 26 + 26 at most, so a long name cannot
  // overflow the int.
  while (i < name.size() && std::isupper(static_cast<unsigned char>(name[i])) && c <= kLastColumn)
    c = c * 26 + (name[i++] - 'A' + 1);
  int r = 0;
  size_t digitsStart = i;
  while (i < name.size() && isDigit(name[i]) && r <= kLastRow) r = r * 10 + (name[i++] - '0');
  if (c == 0 || i == digitsStart || i != name.size() || r == 0 || c > kLastColumn || r > kLastRow)
    return false;
  *row = r;
  *column = c;
  return true;
}

}  // namespace platform::workbook
