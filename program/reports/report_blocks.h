// The shared result blocks put into a page's labels: a foot's surface and pressures,
// and its front and rear parts' surfaces, thrusts and shares with the foot's thrust.
#pragma once

#include <QString>

#include "reports/result_blocks.h"

class QWidget;

namespace platform::report {
class Report;
}

namespace vard99 {

struct TMesureSlot;

struct FootNames {
  QString surface, maxPressure, meanPressure;
};
struct FrontRearNames {
  QString frontSurface, frontThrust, frontShare;
  QString rearSurface, rearThrust, rearShare;
  QString footThrust;
};

// The blocks at the corners of a page's footprint: "<prefix>Surf_Top_Left",
// "<prefix>Thrust_Top_Left", "<prefix>Distri_Top_Left", the same with "_Bot_", and
// "<prefix>ThrustPG"; "_Right" and "PD" for the right foot.
FrontRearNames CornerBlockNames(const QString& prefix, bool left);

void PutFootResults(const platform::report::Report& report, const FootNames& names,
                    const FootResultTexts& texts);
void PutFrontRear(const platform::report::Report& report, const FrontRearNames& names,
                  const FrontRearTexts& texts);

// The text of a label or field of a window; empty when either is absent.
QString WindowText(const QWidget* window, const char* name);

// Both feet's results and loads of a page laid out as the static one:
// "<prefix>SurfPG", "<prefix>" + `maxPressure` + "PG", "<prefix>PresMoyPG",
// "<prefix>PoidsPG" and the same with "PD"; the loads are the labels Poids_G and
// Poids_D of window `loadsWindow` with the weight unit.
void PutFeetAndLoads(const platform::report::Report& report, const QString& prefix,
                     const char* maxPressure, const TMesureSlot& slot, const QWidget* loadsWindow,
                     const UnitLabels& units);

}  // namespace vard99
