// The plate models, by the type code stored in the Plates table (ID_Pla) and in the
// acquisitions' ID_Pla field.
#pragma once

#include <cstdint>

namespace vardbox {

enum class TPlateModel : int32_t {
  None = 0,  // no plate
  Orna = 1,
  Orbi = 2,
  Talo = 3,
  TaloPci = 4,
  OrnaPci = 5,
  OrbiPci = 6,
  Veska = 7,    // multiplexer driver library
  Dune = 8,     // interface driver library
  Lovra = 9,    // native USB, 48 x 48
  Passo = 10,
  Melka = 11,   // native USB, 40 x 40
  Drovan = 12,  // native USB walkway
  Passox = 13,
  Melkax = 14,  // native USB, 64 x 64
};

// Highest type code the Plates table knows.
constexpr int32_t kHighestPlateModel = 14;

// The stored code of a model, and the model of a stored code.
constexpr int32_t CodeOf(TPlateModel model) { return static_cast<int32_t>(model); }
constexpr TPlateModel PlateModelOf(int32_t code) { return static_cast<TPlateModel>(code); }

}  // namespace vardbox
