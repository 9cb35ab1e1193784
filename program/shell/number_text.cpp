/*
 * Converts typed numbers in two steps: a strict reader takes the whole text with one given decimal
 * separator, and the two public routines try it first as written, then once more on a copy with
 * separators exchanged. They differ in what they exchange and in how they report a second failure:
 * one throws, the other returns nothing.
 */
#include "shell/number_text.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/text.h"

namespace vard99 {

namespace {

// A number as the system's conversion reads it: blanks around, a sign, digits with
// one decimal separator, an exponent.
std::optional<double> ToFloat(const std::string& text, char separator) {
  std::string s = platform::trimmed(text);
  std::size_t i = 0;
  // The sign is stepped over here but stays in the text, since from_chars reads a minus itself.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  bool separatorSeen = false;
  for (; i < s.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      ++digits;
    } else if (s[i] == separator && !separatorSeen) {
      separatorSeen = true;
      // from_chars knows only the full stop, so the separator is rewritten in the local copy. With
      // ',' as separator "12,5" becomes "12.5", while "1,2,5" stops at the second comma and is
      // refused.
      s[i] = '.';
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t expStart = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    // An "e" without digits after it, as in "12e", refuses the whole text rather than giving 12.
    if (j == expStart) return std::nullopt;
    i = j;
  }
  if (i != s.size()) return std::nullopt;
  // from_chars refuses a leading plus, so it is skipped; s[0] exists because at least one digit
  // was counted.
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  double value = 0;
  const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

float SafeStrToFloat(const std::string& text, char decimalSeparator) {
  if (platform::trimmed(text).empty()) return 0;
  if (const auto value = ToFloat(text, decimalSeparator)) return float(*value);
  const auto other =
      std::find_if(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; });
  // Nothing but digits and still no conversion means a number too large for a double, which gives
  // 0.
  if (other == text.end()) return 0;
  std::string retry = text;
  // `other` points into `text`, not into `retry`, so the character sought stays the same while the
  // copy is rewritten.
  std::replace(retry.begin(), retry.end(), *other, decimalSeparator);
  if (const auto value = ToFloat(retry, decimalSeparator)) return float(*value);
  throw ConvertError(QCoreApplication::translate("SafeStrToFloat",
                                                 "'%1' n'est pas une valeur numérique correcte")
                         .arg(QString::fromStdString(text))
                         .toStdString());
}

std::optional<double> StrToFloatAnySep(const std::string& text, char decimalSeparator) {
  if (platform::trimmed(text).empty()) return 0.0;
  if (const auto value = ToFloat(text, decimalSeparator)) return value;
  std::string retry = text;
  if (decimalSeparator == ',') {
    std::replace(retry.begin(), retry.end(), '.', ',');
  } else {
    std::replace(retry.begin(), retry.end(), ',', decimalSeparator);
  }
  return ToFloat(retry, decimalSeparator);
}

}  // namespace vard99
