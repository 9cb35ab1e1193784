// The plate models an installation ships in the Plates table.
#pragma once

#include <array>
#include <cstdint>

namespace schema {

struct PlateModel {
  int32_t idPla;     // the plate type code 1..14
  const char* name;  // as configured
  int16_t valMax;    // largest sensor value
  int16_t nbCapX;    // sensor columns
  int16_t nbCapY;    // sensor lines
  double dimCapX;    // column pitch, millimetres
  double dimCapY;    // line pitch, millimetres
};

inline constexpr int kPlateModelCount = 14;
const std::array<PlateModel, kPlateModelCount>& shippedPlates();

}  // namespace schema
