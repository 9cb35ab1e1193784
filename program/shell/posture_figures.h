// The posture figures as the posture view shows them, so that its prints, PDFs and
// comparison read the same: the decimals of each statistic, in the user's decimal
// separator. Files for other programs keep their own forms.
#pragma once

#include <string>

namespace vard99 {

// Decimals of an entry of the posture statistics block: two for the speeds and the
// length-surface ratios, one for positions, lengths and surfaces.
int PostureStatDecimals(int entry);

// The value with that many decimals and the user's decimal separator ("0,76").
std::string PostureFigure(double value, int decimals);

// FormatValue (a library format such as the path format) as the user reads it on screens
// and prints: the user's decimal separator. Files for other programs keep the point.
std::string ShownValue(const std::string& format, double value);

}  // namespace vard99
