// The comparison frame of the Comparaison page. It starts with what the reports need of
// it: the display name of a measurement kind.
#pragma once

#include <QString>

#include "shell/measure_kind.h"

namespace vard99 {

class TfmCompare {
 public:
  // "Couplage", "Dynamique", "Posturologique", "Statique", "Drovan" (the walkway); any
  // other kind an empty name.
  static QString NomType(MeasureKind kind);
};

}  // namespace vard99
