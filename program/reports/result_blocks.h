// The result blocks that the footprint, posture and comparison reports share: a foot's
// surface and pressures, and its front and rear parts' surfaces, thrusts and shares.
#pragma once

#include <QString>
#include <cstdint>

#include "vardbox.h"

namespace vard99 {

struct UnitLabels;

// A percentage as reports print it: rounded to the even neighbour on a half, " %".
QString PercentText(double percent);

// dividend / divisor in `format` followed by a blank and `unit`; "#" when the divisor
// is 0 or less.
QString QuotientText(double dividend, double divisor, const std::string& format,
                     const QString& unit);

// A value in the library's `format`, a blank and `unit`.
QString ValueWithUnit(const std::string& format, double value, const QString& unit);

struct FootResultTexts {
  QString surface, maxPressure, meanPressure;
};
// Surface and pressures of foot `foot` (1 left, 2 right) of the image, as printed.
FootResultTexts FootResults(int32_t key, int32_t image, uint8_t foot, const UnitLabels& units);

struct FrontRearTexts {
  QString frontSurface, frontThrust, frontShare;
  QString rearSurface, rearThrust, rearShare;
  QString footThrust;  // front and rear thrusts together
};
FrontRearTexts FrontRearTextsOf(const TRepartResult& front, const TRepartResult& rear,
                                const UnitLabels& units);
// The load that the foot's front and rear parts carry of `weight`, "%5.0f", a blank and
// `unit` ("   32 kg").
QString LoadText(float weight, const TRepartResult& front, const TRepartResult& rear,
                 const QString& unit);
// The Romberg quotients of two posture summaries (24 values each), eyes closed `a` over
// eyes open `b`, in percent, "%3.1f"; "#" wherever a divisor is 0 or less. `closedSeconds`
// and `openSeconds` are the two durations.
struct RombergTexts {
  QString length, envelope, rectangle, rms, lengthPerEnvelope, lengthPerTime;
};
RombergTexts RombergQuotients(const float* a, const float* b, double closedSeconds,
                              double openSeconds);
// The front (toes' side) and rear parts of foot `foot`, split at `ratio` of the height.
FrontRearTexts FrontRearResults(int32_t key, int32_t image, uint8_t foot, float ratio,
                                const UnitLabels& units);

}  // namespace vard99
