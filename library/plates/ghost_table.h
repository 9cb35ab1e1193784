// The ghost table of models 7 and 9: the sensors that show pressure through their
// neighbours' crosstalk, kept in Vardbox.ini [VESKA] GhostTable as increasing indices
// separated by "," ("17,530,2049"; empty when there is none).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "plates/plate_device.h"

namespace vardbox {

// The table's last index is not a number: the table cannot be used.
class GhostTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One record per index of `text`, each with the neighbours that judge it on a plate of
// `columns` columns and `sensorCount` sensors. A piece before the last "," that is not
// a number is skipped; a last piece that is not one throws GhostTableError.
std::vector<TGhostRecord> BuildGhostList(const std::string& text, int columns, int sensorCount);

// The table text of the sensors of `image` that are not 0, in increasing order.
std::string GhostTableText(const std::vector<uint8_t>& image);

}  // namespace vardbox
