#include "maintenance/date_field.h"

#include <cctype>
#include <vector>

namespace harvel {

std::optional<QDate> readDateField(const std::string& text, const std::string& shortDateFormat) {
  // The order of the three parts, by the first letter of each group of the format.
  std::string order;
  for (const char c : shortDateFormat) {
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == std::string::npos)
      order += lower;
  }
  if (order.size() != 3) order = "dmy";

  std::vector<std::string> parts;
  std::string digits;
  const auto endPart = [&] {
    if (!digits.empty()) parts.push_back(digits);
    digits.clear();
  };
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (digits.size() >= 4) return std::nullopt;
      digits += c;
    } else if (c == '/') {
      if (digits.empty()) return std::nullopt;
      endPart();
    } else if (c != ' ') {
      return std::nullopt;
    }
  }
  endPart();
  if (parts.size() != 3) return std::nullopt;
  int day = 0, month = 0, year = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    // A year typed short is not taken for one of the first century.
    if (order[i] == 'y' && parts[i].size() != 4) return std::nullopt;
    (order[i] == 'd' ? day : order[i] == 'm' ? month : year) = std::stoi(parts[i]);
  }
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;
  return date;
}

}  // namespace harvel
