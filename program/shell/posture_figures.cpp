#include "shell/posture_figures.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "shell/value_format.h"

namespace vard99 {

namespace {

// Mean speeds (raw and centre of gravity), speed residual, length over surface and speed
// spread.
constexpr int kTwoDecimalEntries[] = {2, 24, 25, 26, 40};

}  // namespace

int PostureStatDecimals(int entry) {
  return std::find(std::begin(kTwoDecimalEntries), std::end(kTwoDecimalEntries), entry) !=
                 std::end(kTwoDecimalEntries)
             ? 2
             : 1;
}

std::string PostureFigure(double value, int decimals) {
  const char* format = decimals >= 2 ? "%.2f" : decimals == 1 ? "%.1f" : "%.0f";
  std::string text = platform::formatNumber(format, value);
  // A value that rounds to zero shows no sign.
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.,") == std::string::npos)
    text.erase(0, 1);
  return text;
}

std::string ShownValue(const std::string& format, double value) {
  std::string text = FormatValue(format, value);
  std::replace(text.begin(), text.end(), '.', platform::systemDecimalSeparator());
  return text;
}

}  // namespace vard99
