/*
 * Converts between image numbers and axis values: at 100 Hz image 5 stands at 50 ms, and back.
 */
#include "footprint/synthese_axis.h"

#include <algorithm>
#include <cmath>

namespace vard99::walkway {

double SynthesePointX(int n, bool milliseconds, int frequency) {
  return milliseconds && frequency > 0 ? n * 1000.0 / frequency : n;
}

int SyntheseImageAt(double x, bool milliseconds, int frequency) {
  const double image = milliseconds ? x * frequency / 1000.0 : x;
  // Halves go to the even image in the default rounding mode.
  return std::max(1, static_cast<int>(std::nearbyint(image)));
}

int SyntheseStepImage(int image, int points, int imageCount) {
  return image > points ? imageCount + 1 : image;
}

}  // namespace vard99::walkway
