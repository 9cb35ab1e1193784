/*
 * Turns the path statistics of two timed sequences into the texts of the comparison table.
 * PostCompLines has Values build one column of numbers per sequence, divides the first by the
 * second where the row has a quotient, and formats the results. A value that cannot be computed
 * travels as an empty optional and becomes text only at the end.
 */
#include "forms/post_comp_values.h"

#include <optional>

#include "platform/text.h"

namespace vardbox {

namespace {

using TValue = std::optional<float>;

constexpr float kPercent = 100.0f;

// These are indexes into both the value arrays and kPostCompRows, so the order here must match
// that table and the last one must be kPostCompRowCount - 1.
enum TRow : int {
  kLength,
  kEnvArea,
  kRectArea,
  kRMSArea,
  kLengthTime,
  kLengthEnvArea,
  kX0,
  kY0,
  kXAvg,
  kYAvg,
  kSurface,
  kLengthSurface,
  kMeanSpeed,
  kLatSpeed,
  kAntSpeed,
  kLatSpread,
  kAntSpread,
};

TValue Ratio(TValue numerator, TValue denominator) {
  // A missing operand makes the result missing too, so one unknown value carries through chained
  // ratios without a division by zero.
  if (!numerator || !denominator || *denominator == 0) return std::nullopt;
  return *numerator / *denominator;
}

std::array<TValue, kPostCompRowCount> Values(const TPostCompSide& side) {
  const auto& v = side.Result.Value;
  const float length = v[kResPathLength];
  const float surface = v[kResEllipseArea];
  const float envelope = v[kResSectorArea];
  std::array<TValue, kPostCompRowCount> values;
  values[kLength] = length;
  values[kEnvArea] = envelope;
  values[kRectArea] = v[kResRectArea];
  values[kRMSArea] = v[kResCircleArea];
  // Without a frequency the duration is unknown.
  const TValue seconds =
      side.Frequency == 0 ? TValue() : Ratio(float(side.Images), float(side.Frequency));
  // With 600 images at 20 Hz the duration is 30 s, and a length of 450 gives 15. No images give 0
  // s, and so no value.
  values[kLengthTime] = Ratio(length, seconds);
  values[kLengthEnvArea] = Ratio(length, envelope);
  values[kX0] = v[kResFirstX];
  values[kY0] = v[kResFirstY];
  values[kXAvg] = v[kResMeanX];
  values[kYAvg] = v[kResMeanY];
  values[kSurface] = surface;
  values[kLengthSurface] = Ratio(length, surface);
  values[kMeanSpeed] = v[kResMeanSpeed];
  values[kLatSpeed] = v[kResSpeedX];
  values[kAntSpeed] = v[kResSpeedY];
  values[kLatSpread] = v[kResSdX];
  values[kAntSpread] = v[kResSdY];
  return values;
}

std::string Text(TValue value) {
  if (!value) return kNoValue;
  // Two decimals with a dot, whatever separator the system uses.
  return platform::formatNumber("%3.2f", *value, platform::DecimalSeparator::Dot);
}

}  // namespace

// Row i describes value i of TRow. A row with a null third entry has no quotient.
const std::array<TPostCompRow, kPostCompRowCount> kPostCompRows{{
    {"Longueur", "edLong", "edRLength", TPostCompUnit::Length},
    {"Surface env.", "edEnvArea", "edREnvArea", TPostCompUnit::Area},
    {"Surface rect.", "edRectArea", "edRRectArea", TPostCompUnit::Area},
    {"Surface RMS", "edRMSArea", "edRRMSArea", TPostCompUnit::Area},
    {"Long./Durée", "edLengthTime", "edRLT", TPostCompUnit::Speed},
    {"Long./Surf. env.", "edLES", "edRLSE", TPostCompUnit::InverseLength},
    {"X0", "edX0", nullptr, TPostCompUnit::Length},
    {"Y0", "edY0", nullptr, TPostCompUnit::Length},
    {"X Moyen", "edXAvg", nullptr, TPostCompUnit::Length},
    {"Y Moyen", "edYAvg", nullptr, TPostCompUnit::Length},
    {"Surface", "EdSurf", "edRSurf", TPostCompUnit::Area},
    {"Long./Surface", "edLS", "edRLS", TPostCompUnit::InverseLength},
    {"Vit. Moy. Quad.", "edVMoy", nullptr, TPostCompUnit::Speed},
    {"Vit. Lat.", "edLatVitMoy", nullptr, TPostCompUnit::Speed},
    {"Vit. Ant.", "edAntVitMoy", nullptr, TPostCompUnit::Speed},
    {"Var. Lat.", "edLatType", nullptr, TPostCompUnit::Length},
    {"Var. Ant.", "edAntType", nullptr, TPostCompUnit::Length},
}};

std::array<TPostCompLine, kPostCompRowCount> PostCompLines(const TPostCompSide& first,
                                                           const TPostCompSide& second) {
  const auto a = Values(first);
  const auto b = Values(second);
  std::array<TPostCompLine, kPostCompRowCount> lines;
  for (int i = 0; i < kPostCompRowCount; ++i) {
    lines[i].First = Text(a[i]);
    lines[i].Second = Text(b[i]);
    // The quotient text stays empty here, which differs from the "#" of a quotient that could not
    // be computed.
    if (kPostCompRows[i].Quotient == nullptr) continue;
    const TValue quotient = Ratio(a[i], b[i]);
    // Taken from the unrounded values: 300 over 400 gives 75.00. A missing ratio is passed on as
    // it is, since dereferencing it to apply the percentage would be invalid.
    lines[i].Quotient = Text(quotient ? TValue(*quotient * kPercent) : quotient);
  }
  return lines;
}

}  // namespace vardbox
