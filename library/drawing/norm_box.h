// The norm box of the stabilogram: the bounds of the mean centre of pressure that a
// row of table Norme gives, in millimetres.
#pragma once

#include <cstdint>

namespace vardbox {

struct TNormBox {
  double XMin = 0;
  double XMax = 0;
  double YMin = 0;
  double YMax = 0;
};

// The box of the current row of table Norme; false when the table is not open or
// has no current row.
bool CurrentNormBox(TNormBox& box);

// Makes the row of `key` the current one; false (cursor unmoved) when no row has it.
bool SelectNorm(int32_t key);

}  // namespace vardbox
