// Loading a stored acquisition into CurrentAcqui, on the tables of the data module,
// with the timing of the reading thread of the mode.
#pragma once

#include <cstdint>

namespace vardbox {

// Loads record `id` into CurrentAcqui: NbImages, or the load's negative code; -1 when
// the library has no data module.
int32_t LoadCurrentAcqui(int32_t id);

// Loads record `id` only when CurrentAcqui does not already hold it; the exports that
// take a key call this so that edits in memory survive until they are saved.
int32_t EnsureCurrentAcqui(int32_t id);

}  // namespace vardbox
