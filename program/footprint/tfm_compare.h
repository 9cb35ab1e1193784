// The comparison frame of the Comparaison page. It starts with what the reports need of
// it: the display name of a measurement kind.
#pragma once

#include <QChar>
#include <QString>

namespace vard99 {

class TfmCompare {
 public:
  // "C" "Couplage", "D" "Dynamique", "P" "Posturologique", "S" "Statique", "T" "Drovan";
  // any other letter an empty name.
  static QString NomType(QChar kind);
};

}  // namespace vard99
