/*
 * Formats the figures the measurement library computes for a foot, and the quotients of two
 * posture summaries, as ready-to-print strings. The functions taking a key and an image ask the
 * library first, then hand its records to the formatting ones, which can also be called with
 * records already at hand. Number formats come from the library's side, unit names from the
 * caller's labels.
 */
#include "reports/result_blocks.h"

#include <cmath>
#include <cstdio>

#include "shell/value_format.h"
#include "shell/unit_labels.h"

namespace vard99 {

QString PercentText(double percent) {
  // rint rounds in the default mode, to nearest with halves to even: 24.5 gives 24.
  return QString::number(static_cast<long long>(std::rint(percent))) + QStringLiteral(" %");
}

QString ValueWithUnit(const std::string& format, double value, const QString& unit) {
  const QString text = QString::fromStdString(FormatValue(format, value));
  return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

QString QuotientText(double dividend, double divisor, const std::string& format,
                     const QString& unit) {
  // Written as a negation so that a NaN divisor gives "#" too; a test for divisor <= 0 would let
  // it through.
  if (!(divisor > 0)) return QStringLiteral("#");
  return ValueWithUnit(format, dividend / divisor, unit);
}

FootResultTexts FootResults(int32_t key, int32_t image, uint8_t foot, const UnitLabels& units) {
  TDoraResult r;
  VDResult(key, static_cast<uint16_t>(image), foot, &r);  // zeros when it fails
  const std::string pressure = PressureFormat();
  // Filled by position: the order has to follow the struct's members, and as all are strings the
  // compiler would accept a swap.
  return {ValueWithUnit(SurfaceFormat(), r.Surface, units.Surface),
          ValueWithUnit(pressure, r.PMax, units.Pressure),
          ValueWithUnit(pressure, r.PMoy, units.Pressure)};
}

FrontRearTexts FrontRearTextsOf(const TRepartResult& front, const TRepartResult& rear,
                                const UnitLabels& units) {
  const std::string surface = SurfaceFormat();
  // The last text rounds the sum only once, so it can differ from the printed parts: thrusts of
  // 20.4 and 30.4 print as 20 % and 30 %, but together as 51 %.
  return {ValueWithUnit(surface, front.Surface, units.Surface),
          PercentText(front.LoadShare),
          PercentText(front.PartShare),
          ValueWithUnit(surface, rear.Surface, units.Surface),
          PercentText(rear.LoadShare),
          PercentText(rear.PartShare),
          PercentText(double(front.LoadShare) + double(rear.LoadShare))};
}

QString LoadText(float weight, const TRepartResult& front, const TRepartResult& rear,
                 const QString& unit) {
  char text[32];
  // The shares are percentages, hence the 0.01: a weight of 80 with shares of 25 and 15 gives 80 *
  // 40 * 0.01 = 32, padded to five characters.
  std::snprintf(text, sizeof text, "%5.0f",
                double(weight) * (double(front.LoadShare) + double(rear.LoadShare)) * 0.01);
  return QString::fromLatin1(text) + QLatin1Char(' ') + unit;
}

// Reads entries 0 and 15 to 17, so both arrays need at least 18 values.
RombergTexts RombergQuotients(const float* a, const float* b, double closedSeconds,
                              double openSeconds) {
  const auto percent = [](double closed, double open) {
    return QuotientText(closed * 100, open, "%3.1f", QString());
  };
  // A ratio of ratios: "#" as soon as any of its four divisors is 0 or less (the
  // eyes-open length among them).
  const auto ratioOfRatios = [&percent](double a0, double a1, double b0, double b1) {
    if (!(a1 > 0) || !(b1 > 0) || !(b0 > 0)) return QStringLiteral("#");
    // For example 300 / 3 = 100 closed against 200 / 4 = 50 open gives 200.0.
    return percent(a0 / a1, b0 / b1);
  };
  // The order is that of the struct's members, not of the indices.
  return {percent(a[0], b[0]),
          percent(a[17], b[17]),
          percent(a[15], b[15]),
          percent(a[16], b[16]),
          ratioOfRatios(a[0], a[17], b[0], b[17]),
          ratioOfRatios(a[0], closedSeconds, b[0], openSeconds)};
}

FrontRearTexts FrontRearResults(int32_t key, int32_t image, uint8_t foot, float ratio,
                                const UnitLabels& units) {
  TRepartResult front, rear;
  VDResultRepart(key, static_cast<uint16_t>(image), foot, ratio, &front, &rear);
  return FrontRearTextsOf(front, rear, units);
}

}  // namespace vard99
