#include "reports/result_blocks.h"

#include <cmath>

#include "footprint/value_format.h"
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
  if (!(divisor > 0)) return QStringLiteral("#");
  return ValueWithUnit(format, dividend / divisor, unit);
}

FootResultTexts FootResults(int32_t key, int32_t image, uint8_t foot, const UnitLabels& units) {
  TDoraResult r;
  VDResult(key, static_cast<uint16_t>(image), foot, &r);  // zeros when it fails
  const std::string pressure = PressureFormat();
  return {ValueWithUnit(SurfaceFormat(), r.Surface, units.Surface),
          ValueWithUnit(pressure, r.PMax, units.Pressure),
          ValueWithUnit(pressure, r.PMoy, units.Pressure)};
}

FrontRearTexts FrontRearTextsOf(const TRepartResult& front, const TRepartResult& rear,
                                const UnitLabels& units) {
  const std::string surface = SurfaceFormat();
  return {ValueWithUnit(surface, front.Surface, units.Surface),
          PercentText(front.LoadShare),
          PercentText(front.PartShare),
          ValueWithUnit(surface, rear.Surface, units.Surface),
          PercentText(rear.LoadShare),
          PercentText(rear.PartShare),
          PercentText(double(front.LoadShare) + double(rear.LoadShare))};
}

FrontRearTexts FrontRearResults(int32_t key, int32_t image, uint8_t foot, float ratio,
                                const UnitLabels& units) {
  TRepartResult front, rear;
  VDResultRepart(key, static_cast<uint16_t>(image), foot, ratio, &front, &rear);
  return FrontRearTextsOf(front, rear, units);
}

}  // namespace vard99
