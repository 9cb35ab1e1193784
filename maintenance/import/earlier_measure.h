// The measurements of the earlier products Lumbrack and Noxel as the live tables keep
// them: the kind was a number, a dynamic measurement counted each image twice.
#pragma once

#include <cstdint>
#include <string>

#include "maintenance/import/import_source.h"
#include "platform/db/status.h"

namespace platform::db {
class Table;
}

namespace harvel {

// 0 static "S", 1 dynamic "D", 2 posture "P"; any other kind has no letter.
std::string mesureTypeOf(int sourceType);
// A dynamic measurement's images halved, dropping the remainder; others as they are.
int nbImageOf(int sourceType, int sourceNbImage);
// Milliseconds of the images at the frequency; 0 without a frequency.
double dureeOf(int nbImage, double frequence);

// What a measurement row takes from the live side.
struct MesureLinks {
  int64_t examKey = 0;
  int64_t dataKey = 0;
  int64_t userKey = 0;
  double frequence = 0;  // of the source acquisition row
  std::string videoLeft, videoRight;
};

// Appends the Mesure row of the source measurement `row`; posted whole or cancelled.
platform::db::Status appendMesure(platform::db::Table& mesure, const SourceTable& source, int row,
                                  const MesureLinks& links);

}  // namespace harvel
