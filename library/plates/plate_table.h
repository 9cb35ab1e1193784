// The fourteen plate models, the bus kinds and the outside driver libraries
// that some models are read through.
#pragma once

#include <cstdint>
#include <string>

namespace vardbox {

// Bus kind of [PLATE] Interface ("ISA" 0, "PCI" 1, "USB" 2, else -1); stored in PlateBus.
int32_t BusKindFromName(const std::string& text);

// Plate type code 1..14 of a model name (whole name, any case), else -1; stored in PlateModelCode.
int32_t ModelFromName(const std::string& text);

// Binds the outside driver library that PlateBus and PlateModelCode need; 1 when bound,
// not needed or already loaded, negative codes otherwise (a message is shown).
int32_t LoadDriverLibrary();

extern int32_t PlateBus;
extern int32_t PlateModelCode;

}  // namespace vardbox
