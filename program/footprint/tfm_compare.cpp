#include "footprint/tfm_compare.h"

#include <QCoreApplication>

namespace vard99 {

QString TfmCompare::NomType(MeasureKind kind) {
  switch (kind) {
    case MeasureKind::Coupled:
      return QCoreApplication::translate("TfmCompare", "Couplage");
    case MeasureKind::Dynamic:
      return QCoreApplication::translate("TfmCompare", "Dynamique");
    case MeasureKind::Posture:
      return QCoreApplication::translate("TfmCompare", "Posturologique");
    case MeasureKind::Static:
      return QCoreApplication::translate("TfmCompare", "Statique");
    case MeasureKind::Walkway:
      return QCoreApplication::translate("TfmCompare", "Drovan");
    default: return {};
  }
}

}  // namespace vard99
