/*
 * Rewrites matching characters in place, so the text keeps its length.
 */
#include "numeric/replace_char.h"

#include <algorithm>

namespace vardbox {

void ReplaceChar(std::string& text, char oldChar, char newChar) {
  std::replace(text.begin(), text.end(), oldChar, newChar);
}

}  // namespace vardbox
