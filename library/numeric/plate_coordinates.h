// Sensor indexes to centimetres from the plate's centre, and the sign of a value.
#pragma once

#include "numeric/plate_grid.h"

namespace vardbox {

// Centimetres from the plate's centre line to the centre of column x (fractions allowed).
double ColToCm(const TPlateGrid& plate, double x);

// The same along the lines; Y grows towards the first line (upwards on screen).
double LineToCm(const TPlateGrid& plate, double y);

// 1 for a positive value, -1 for a negative one, 0 otherwise.
int SignOf(double x);

}  // namespace vardbox
