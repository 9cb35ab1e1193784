// The tolerant text-to-number conversion of weights, heights and shoe sizes typed
// into database text fields.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/text.h"

namespace vard99 {

// A text that is not a number.
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Blanks alone give 0. A text that does not convert with `decimalSeparator` has every
// occurrence of its first non-digit replaced by the separator and is converted again
// ("12,5" gives 12.5 under a full stop); a second failure throws ConvertError.
float SafeStrToFloat(const std::string& text,
                     char decimalSeparator = platform::systemDecimalSeparator());

// Numbers of exchange files, written with a full stop or a comma whatever the locale:
// blanks alone give 0; nothing when the text is not a number either way.
std::optional<double> StrToFloatAnySep(const std::string& text,
                                       char decimalSeparator = platform::systemDecimalSeparator());

}  // namespace vard99
