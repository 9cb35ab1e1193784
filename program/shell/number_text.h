// The tolerant text-to-number conversion of weights, heights and shoe sizes typed
// into database text fields.
#pragma once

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

}  // namespace vard99
