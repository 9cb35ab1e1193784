/*
 * Chooses the unit texts for a pressure unit and a measurement system. They are translated at the
 * time of the call, so a set built before a language change keeps its old texts.
 */
#include "shell/unit_labels.h"

#include <QCoreApplication>

namespace vard99 {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("UnitLabels", text);
}

}  // namespace

UnitLabels UnitLabelsFor(int pressureUnit, int measurementSystem) {
  UnitLabels labels;
  switch (pressureUnit) {
    case 1:
      labels.Pressure = Tr("KPa");
      break;
    case 2:
      labels.Pressure = Tr("N/cm²");
      break;
    // Any value other than 1 or 2 ends here, not just 0.
    default:
      labels.Pressure = Tr("g/cm²");
  }
  const bool imperial = measurementSystem == 1;
  if (measurementSystem < 0 || measurementSystem > 2) return labels;
  labels.Surface = imperial ? Tr("in²") : Tr("cm²");
  labels.Length = imperial ? Tr("in") : Tr("mm");
  labels.Area = imperial ? Tr("in²") : Tr("mm²");
  labels.Speed = imperial ? Tr("in/s") : Tr("mm/s");
  labels.Weight = measurementSystem == 0 ? Tr("kg") : Tr("lb");
  // System 2 mixes both: lengths stay in mm, while weight is in lb and height in inches, not feet.
  labels.Height = measurementSystem == 0 ? Tr("cm") : (imperial ? Tr("ft") : Tr("in"));
  labels.Spectrum = imperial ? Tr("x10in") : Tr("cm");
  // Built from Length, so it must follow it: "1/mm" or "1/in".
  labels.InverseLength = QStringLiteral("1/") + labels.Length;
  return labels;
}

}  // namespace vard99
