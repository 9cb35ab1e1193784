/*
 * Converts sensor indexes to centimetres about the plate's centre, the half pitch moving from a
 * sensor's edge to its middle: with 48 columns of 10 mm, column 0 lies at -23.5 and column 47 at
 * 23.5.
 */
#include "numeric/plate_coordinates.h"

namespace vardbox {

double ColToCm(const TPlateGrid& plate, double x) {
  const double pitch = plate.pitchX;
  return ((x - plate.columns * 0.5) * pitch + pitch * 0.5) * 0.1;
}

double LineToCm(const TPlateGrid& plate, double y) {
  const double pitch = plate.pitchY;
  return -((y - plate.lines * 0.5) * pitch + pitch * 0.5) * 0.1;
}

int SignOf(double x) {
  if (x > 0) return 1;
  if (x < 0) return -1;
  return 0;
}

}  // namespace vardbox
