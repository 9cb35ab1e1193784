// What the walkway exports share: the walkway object on the record they are asked for.
#pragma once

#include <cstdint>

namespace vardbox {

// Loads Data record `id` into CurrentAcqui unless it holds it, copies it into the
// walkway object (made when there is none) and makes sure of its results: 1, or the
// load's negative code.
int32_t LoadWalkOf(int32_t id);

}  // namespace vardbox
