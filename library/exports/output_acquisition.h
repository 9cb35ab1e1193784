// The acquisition that the file and clipboard outputs draw. An export of every image of a
// measurement asks for one image after the other: the record is read and inflated once
// and kept while a load could give nothing else (the same row, nothing written through
// the library's connection since, the same measure and ageing settings).
#pragma once

#include <cstdint>

#include "acquisition/acquisition.h"

namespace vardbox {

// Record `id` loaded, or kept from the previous output, into the outputs' own object,
// with the fields a load resets as a load leaves them. NbImages or the load's negative
// code; `acqui` is the object either way.
int32_t LoadOutputAcquisition(int32_t id, TAcqui*& acqui);

// Data rows the outputs' loads have read, blob included, since the library was loaded.
int OutputRowReads();

}  // namespace vardbox
