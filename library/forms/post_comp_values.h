// The figures of the posture comparison: for each of two timed sequences fourteen path
// statistics and three derived values, and the Romberg quotients of the first over the
// second in percent, as the window writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "results/posture_blocks.h"

namespace vardbox {

// The unit a row's values are in.
enum class TPostCompUnit { Length, Area, Speed, InverseLength };

struct TPostCompRow {
  const char* Caption;
  const char* Edit;      // the two value edits are this name followed by 1 and 2
  const char* Quotient;  // the quotient edit, or null
  TPostCompUnit Unit;
};

constexpr int kPostCompRowCount = 17;
extern const std::array<TPostCompRow, kPostCompRowCount> kPostCompRows;

// One acquisition's path statistics, image count and frequency.
struct TPostCompSide {
  TPostResult Result{};
  int32_t Images = 0;
  int32_t Frequency = 0;
};

// The texts of one row: "#" where a denominator is 0; Quotient empty without one.
struct TPostCompLine {
  std::string First;
  std::string Second;
  std::string Quotient;
};

std::array<TPostCompLine, kPostCompRowCount> PostCompLines(const TPostCompSide& first,
                                                           const TPostCompSide& second);

// What is shown where a value has a zero denominator.
inline constexpr const char* kNoValue = "#";

}  // namespace vardbox
