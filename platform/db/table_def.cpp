/*
 * Finds a field by exact name in a table definition, and decides which names may serve as
 * identifiers.
 */
#include "platform/db/table_def.h"

namespace platform::db {

namespace {

// Longest identifier both engines keep whole.
constexpr size_t kMaxIdentifierBytes = 63;

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

const FieldDef* TableDef::field(std::string_view fieldName) const {
  for (const FieldDef& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

bool isIdentifier(std::string_view name) {
  if (name.empty() || name.size() > kMaxIdentifierBytes) return false;
  if (!isAsciiLetter(name.front()) && name.front() != '_') return false;
  if (name.back() == ' ') return false;
  char prev = 0;
  for (const char c : name) {
    // Since prev starts at 0 and the first byte was checked above, a space passes only after a
    // non-space: "Order No" is accepted, while a second space in a row fails.
    const bool ok = isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || (c == ' ' && prev != ' ');
    if (!ok) return false;
    prev = c;
  }
  return true;
}

}  // namespace platform::db
