#include "footprint/tfm_compare.h"

#include <QCoreApplication>

namespace vard99 {

QString TfmCompare::NomType(QChar kind) {
  switch (kind.unicode()) {
    case 'C': return QCoreApplication::translate("TfmCompare", "Couplage");
    case 'D': return QCoreApplication::translate("TfmCompare", "Dynamique");
    case 'P': return QCoreApplication::translate("TfmCompare", "Posturologique");
    case 'S': return QCoreApplication::translate("TfmCompare", "Statique");
    case 'T': return QCoreApplication::translate("TfmCompare", "Drovan");
    default: return {};
  }
}

}  // namespace vard99
