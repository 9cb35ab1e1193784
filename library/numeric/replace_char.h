// Replacing one character of a text by another (a decimal comma by a point, say).
#pragma once

#include <string>

namespace vardbox {

void ReplaceChar(std::string& text, char oldChar, char newChar);

}  // namespace vardbox
